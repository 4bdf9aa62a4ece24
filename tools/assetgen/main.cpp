// assetgen: generates the game's models, images, font and sounds into a data folder.
//   assetgen <group> <data folder> [font file]
//   group: craft, font, sky, hud, explosion, batteries, enemies, sea, skies, sounds or all
//   assetgen icons <folder> <name>
// writes the application icon into a hicolor theme folder instead (not data).
// The font file defaults to the DejaVu Sans found when the build was configured.
#include "CAssetWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: assetgen <craft|font|sky|hud|explosion|batteries|enemies|sea|skies|sounds|all> <data folder> "
                 "[font file]\n");
    return 2;
  }
  const std::string group = argv[1];
  if (group == "icons") {
    if (argc != 4) {
      std::fprintf(stderr, "usage: assetgen icons <folder> <name>\n");
      return 2;
    }
    assetgen::CAssetWriter writer(argv[2], "");
    return writer.writeIcons(argv[3]) ? 0 : 1;
  }
  assetgen::CAssetWriter writer(argv[2], argc == 4 ? argv[3] : ASSETGEN_DEFAULT_FONT);
  const char* groups[] = {"craft", "font", "sky", "hud", "explosion", "batteries", "enemies", "sea", "skies", "sounds"};
  bool known = false, ok = true;
  for (const char* g : groups)
    if (group == "all" || group == g) {
      known = true;
      ok = writer.write(g) && ok;
    }
  if (!known) {
    std::fprintf(stderr, "assetgen: unknown group '%s'\n", group.c_str());
    return 2;
  }
  return ok ? 0 : 1;
}
