/*
 * Breaks files on purpose, repeatably from a seed. damageCandidates() lists what may be hit;
 * damageFile() reads a chosen file whole, changes the bytes in memory and writes them back,
 * drawing from the caller's generator. The text it returns doubles as the success flag.
 */
#include "DataDamage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace monkey {

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string randomBytes(CRandom& random, std::size_t count) {
  std::string bytes(count, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random.below(256));
  return bytes;
}

} // namespace

std::string damageFile(const fs::path& file, EDamage kind, CRandom& random) {
  std::error_code error;
  // A folder left by an earlier Directory damage is turned down here too.
  if (!fs::is_regular_file(file, error))
    return std::string();
  std::string bytes = readAll(file);
  const std::size_t size = bytes.size();
  std::string done;
  switch (kind) {
  case EDamage::Cut: {
    // below(size) stays under size, so at least one byte goes: a file of 10 bytes keeps 0 to 9.
    const std::size_t kept = size ? random.below(static_cast<std::uint32_t>(size)) : 0;
    bytes.resize(kept);
    done = "cut to " + std::to_string(kept) + " of " + std::to_string(size) + " bytes";
    break;
  }
  case EDamage::Flip: {
    // An empty file has no byte to flip, so it gets bytes inserted instead.
    if (!size)
      return damageFile(file, EDamage::Insert, random);
    done = "bytes flipped at";
    const std::uint32_t flips = 1 + random.below(8);
    for (std::uint32_t i = 0; i < flips; ++i) {
      const std::size_t at = random.below(static_cast<std::uint32_t>(size));
      // XOR with 1 to 255 cannot leave the byte as it was: 0x41 with 1 becomes 0x40.
      bytes[at] = static_cast<char>(bytes[at] ^ (1 + random.below(255)));
      done += " " + std::to_string(at);
    }
    break;
  }
  case EDamage::Insert: {
    // The + 1 lets the bytes also land after the last one.
    const std::size_t at = random.below(static_cast<std::uint32_t>(size + 1));
    const std::size_t count = 1 + random.below(64);
    bytes.insert(at, randomBytes(random, count));
    done = std::to_string(count) + " bytes inserted at " + std::to_string(at);
    break;
  }
  case EDamage::Garbage: {
    const std::size_t count = random.chance(50) ? size : 1 + random.below(4096);
    bytes = randomBytes(random, count);
    done = "replaced by " + std::to_string(count) + " random bytes";
    break;
  }
  case EDamage::Empty:
    bytes.clear();
    done = "emptied";
    break;
  case EDamage::Directory:
    fs::remove(file, error);
    if (error || !fs::create_directory(file, error))
      return std::string();
    // Returns early because there are no bytes to write back.
    return "made a directory";
  }
  return writeAll(file, bytes) ? done : std::string();
}

std::vector<std::string> damageCandidates(const fs::path& root, bool knownCases) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error))
      continue;
    // Forward slashes on every system, as the comparisons below need.
    const std::string path = fs::relative(it->path(), root, error).generic_string();
    if (!knownCases && (path == "images/hud.xml" || path.rfind("sounds/", 0) == 0))
      continue;
    files.push_back(path);
  }
  // The file system promises no order, and a caller that picks by index would hit different files
  // on different machines.
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace monkey
