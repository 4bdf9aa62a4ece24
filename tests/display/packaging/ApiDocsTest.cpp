// make docs: the API reference that Doxygen builds from the headers' comments,
// with the guide as its main page, and no warning.
#include "support/FileText.h"
#include "support/ProcessRun.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(ApiDocs, BuildWithoutWarningsAndDocumentTheStartUp) {
  if (test::runCommand("command -v doxygen >/dev/null").ExitStatus != 0)
    GTEST_SKIP() << "doxygen is not installed (make deps installs it)";
  const test::CScratchFolder scratch(test::CScratchFolder::NotWorkingDirectory, "ivromel-docs");
  const fs::path docs = scratch / "docs";
  const test::SProcessResult built =
      test::runCommand("timeout 240 bash '" IVROMEL_SOURCE_DIR "/scripts/docs.sh' '" + docs.string() + "' 2>&1");
  ASSERT_EQ(built.ExitStatus, 0) << built.Output;
  EXPECT_THAT(built.Output, HasSubstr("docs: no warnings")) << built.Output;

  const std::string main = test::readFile(docs / "html/index.html");
  EXPECT_THAT(main, HasSubstr("Getting started: a first game on Ivromel"));
  // The one-call start-up, from its //! comments.
  const std::string start = test::readFile(docs / "html/namespaceivromel.html");
  EXPECT_THAT(start, HasSubstr("startGame"));
  EXPECT_THAT(start, HasSubstr("Everything a game does before its first frame"));
}

} // namespace
