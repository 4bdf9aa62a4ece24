// Start-up with one file of the data folder damaged at a time: the file is
// named at Error with what is wrong, the engine goes on without it, and the
// next frames run.
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "effects/CParticleManager.h"
#include "SEngineConfig.h"
#include "support/DamagedFiles.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <IGUIEnvironment.h>

#include <filesystem>

using test::EDamage;

namespace {

// Starts the engine again and again on a scratch copy of the data, with one file damaged each
// time, and checks the log and what the engine ended up with. Each case keeps the file's sound
// bytes, writes the damaged ones, runs init and two frames, then puts the sound bytes back. The
// engine is one shared instance and the copy serves all cases, so the file must be whole again
// before the next case starts.
class DamagedDataStartupTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    // Without the recursive option only the files at the top of the data folder would be copied,
    // and models, images and shaders would be absent.
    std::filesystem::copy(IVROMEL_DATA_DIR, _scratch.path(), std::filesystem::copy_options::recursive);
    _engine = &CGameEngine::getInstance();
  }

  test::CScratchFolder _scratch;
  CGameEngine* _engine = nullptr;
};

TEST_F(DamagedDataStartupTest, EachDamagedFileIsNamedAndStartUpGoesOnWithoutIt) {
  // The one part a case goes without. Every outcome is compared both ways below, so a case also
  // fails when a part it should not touch is lost.
  enum EOutcome { NoCraft, BuiltInFont, NoExplosionTexture, NoBlur };
  struct SCase {
    const char* File;
    EDamage Damage;
    const char* Error;
    EOutcome Outcome;
  };
  // The byte counts follow from the sound files. The mesh is 112338 bytes: 112330 after an 8-byte
  // chunk header; cut in half it leaves 56169 - 8 = 56161. The garbage chunk header at byte 12
  // ends at 20, which leaves 112338 - 20 = 112318. A changed data file needs new numbers here.
  const SCase cases[] = {
      {"models/animated/yf19.b3d", EDamage::Truncated,
       "Data file [models/animated/yf19.b3d] is damaged: the header declares 112330 bytes after it, the file holds "
       "56161 (at byte 4)",
       NoCraft},
      {"models/animated/yf19.b3d", EDamage::HeaderThenGarbage,
       "Data file [models/animated/yf19.b3d] is damaged: chunk #HC\\x9f declares 115365556 bytes, its parent holds "
       "only 112318 more (at byte 12)",
       NoCraft},
      {"images/hud.xml", EDamage::Truncated,
       "Data file [images/hud.xml] is damaged: not well-formed XML: Error parsing element attribute (at character "
       "6123)",
       BuiltInFont},
      {"images/hud.xml", EDamage::Emptied,
       "Data file [images/hud.xml] is damaged: not well-formed XML: No document element found (at character 0)",
       BuiltInFont},
      {"images/hud.xml", EDamage::Random,
       "Data file [images/hud.xml] is damaged: not well-formed XML: Error parsing start element tag (at character "
       "429)",
       BuiltInFont},
      {"images/hud0.png", EDamage::Truncated,
       "Data file [images/hud.xml] names [images/hud0.png], which is damaged: damaged PNG image: the file ends before "
       "the image does",
       BuiltInFont},
      {"images/explosion/explosion.bmp", EDamage::Truncated,
       "Data file [images/explosion/explosion.bmp] is damaged: the header declares 262198 bytes, the file holds 131099",
       NoExplosionTexture},
      {"shaders/BlurHP.perso.glsl", EDamage::Emptied, "Data file [shaders/BlurHP.perso.glsl] is damaged: empty",
       NoBlur},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.File) + ", " + test::damageName(c.Damage));
    const std::vector<std::uint8_t> sound = test::readBytes(c.File);
    ASSERT_TRUE(test::writeBytes(c.File, test::damaged(sound, c.Damage, 12)));
    // Drops the previous case's messages, so that a match below comes from this start-up.
    clearLog();

    ASSERT_TRUE(_engine->init(SEngineConfig()));
    EXPECT_TRUE(logged(cvn::Error, c.Error)) << testing::PrintToString(texts(cvn::Error));
    EXPECT_EQ(records().back().text(), "Engine created");

    irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
    const bool builtInFont = gui->getSkin()->getFont() == gui->getBuiltInFont();
    EXPECT_EQ(builtInFont, c.Outcome == BuiltInFont);
    EXPECT_EQ(_engine->getWalkyrie() == nullptr, c.Outcome == NoCraft);
    // findTexture only looks among the textures already loaded, so asking does not load the file.
    const bool explosionTexture =
        _engine->getVideoDriver()->findTexture((_scratch.path() / "images/explosion/explosion.bmp").c_str());
    EXPECT_EQ(!explosionTexture, c.Outcome == NoExplosionTexture);
    EXPECT_EQ(logged(cvn::Error, "GLSL supported.\nRender To Target supported.\nCould not build the horizontal blur "
                                 "from shaders/default.vert.glsl and shaders/BlurHP.perso.glsl.\n"),
              c.Outcome == NoBlur);
    EXPECT_NE(CGameEngine::getParticleManager()->createExplosion(false), nullptr);

    // The next frames run (an empty stack: the menu is the game's, not the engine's).
    test::runFrame(*_engine);
    test::runFrame(*_engine);
    ASSERT_TRUE(test::writeBytes(c.File, sound));
  }
}

} // namespace
