// A B3D file is a tree of chunks: a four-letter tag, a 32-bit length, then the
// body. The root "BB3D" holds a version, textures ("TEXS"), brushes ("BRUS")
// and nodes ("NODE"); a node holds a mesh ("MESH": vertices "VRTS", then
// triangles "TRIS"), bone weights ("BONE"), key frames ("KEYS"), an animation
// ("ANIM") and child nodes. All numbers are little-endian.
#include "corvane/data/DataChecks.h"

#include <cmath>
#include <cstring>
#include <string>

namespace cvn {

namespace {

//! Deeper node trees than this are refused: the library walks them recursively.
const int MaxNodeDepth = 128;
//! The most texture layers a brush may name: the library's materials hold four.
const std::int32_t MaxBrushTextures = 4;
//! The library refuses more texture coordinates, in the middle of its load.
const std::int32_t MaxTexCoordSets = 2;
// With both limits reached, a vertex carries 2 * 3 = 6 texture values, so the product in
// checkVertices stays tiny.
const std::int32_t MaxTexCoordSetSize = 3;

// Gives the four tag bytes as printable text, used both in messages and for the comparisons with
// known tags. Bytes outside printable ASCII become hex escapes: 'N', 'O', 0x00, 0xff gives
// NO\x00\xff. An escaped tag is longer than four characters, so it matches no known tag.
std::string tagText(const std::uint8_t* tag) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = tag[i];
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// Walks the chunk tree once with a cursor pos and a limit end, keeping pos <= end throughout: the
// reads test the unsigned difference end - pos, which would wrap to a huge value otherwise. A
// false result travels up through the callers and stops the walk. The counters grow as chunks are
// read and are never reset, so one object serves one run.
class CB3DChecker {
public:
  CB3DChecker(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

  SDataCheck run() {
    checkFile();
    return _result;
  }

private:
  // Returns false so that a check can report and give up in one statement. The first problem is
  // kept, and later calls leave it as it is.
  bool fail(std::size_t at, const std::string& what) {
    if (_result.Problem.empty())
      _result.Problem = what + " (at byte " + std::to_string(at) + ")";
    return false;
  }

  // Moves pos past the four bytes only on success; on failure both pos and out keep their values.
  bool readInt(std::size_t& pos, std::size_t end, std::int32_t& out, const char* what) {
    if (end - pos < 4)
      return fail(pos, std::string("the chunk ends inside its ") + what);
    const std::uint8_t* p = _data + pos;
    // Built byte by byte, so the result does not depend on the host's byte order. The bytes are
    // widened to unsigned first, because shifting a promoted int left by 24 could reach its sign
    // bit.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    pos += 4;
    return true;
  }

  bool readFloats(std::size_t& pos, std::size_t end, std::size_t count, const char* what) {
    for (std::size_t i = 0; i < count; ++i) {
      std::int32_t bits = 0;
      if (!readInt(pos, end, bits, what))
        return false;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      // NaN and the infinities are refused here for every float in the file. The cursor is already
      // past the number, hence pos - 4 in the message.
      if (!std::isfinite(value))
        return fail(pos - 4, std::string("a number of its ") + what + " is not finite");
    }
    return true;
  }

  // Searches no further than end, so an unterminated string cannot run into the next chunk. At pos
  // == end nothing is searched and the read fails; an empty string still needs its zero byte.
  bool readString(std::size_t& pos, std::size_t end, std::string& out, const char* what) {
    const void* nul = std::memchr(_data + pos, 0, end - pos);
    if (!nul)
      return fail(pos, std::string("the ") + what + " does not end inside its chunk");
    const std::size_t length = static_cast<const std::uint8_t*>(nul) - (_data + pos);
    out.assign(reinterpret_cast<const char*>(_data + pos), length);
    pos += length + 1;
    return true;
  }

  //! Reads a chunk header at pos inside a parent ending at end; pos moves to
  //! the body, bodyEnd is where the chunk ends.
  bool readChunk(std::size_t& pos, std::size_t end, std::string& tag, std::size_t& bodyEnd) {
    const std::size_t at = pos;
    if (end - pos < 8)
      return fail(at, "a chunk header is cut short");
    tag = tagText(_data + pos);
    pos += 4;
    std::int32_t length = 0;
    // Cannot fail: the header test above left at least four bytes after the tag.
    readInt(pos, end, length, "length");
    if (length < 0)
      return fail(at, "chunk " + tag + " declares a negative length");
    // Compared with what is left of the parent, not by adding to pos, so no sum can overflow. This
    // keeps a child's end within its parent's, which the nested checks rely on as their own limit.
    if (static_cast<std::size_t>(length) > end - pos)
      return fail(at, "chunk " + tag + " declares " + std::to_string(length) + " bytes, its parent holds only " +
                          std::to_string(end - pos) + " more");
    bodyEnd = pos + static_cast<std::size_t>(length);
    return true;
  }

  // Accepts 0 to count - 1, and -1 for "none" where noneAllowed is set. With a count of 0, only
  // that -1 can pass.
  bool checkIndex(std::size_t at, std::int32_t index, std::int32_t count, const char* what, bool noneAllowed) {
    if ((noneAllowed && index == -1) || (index >= 0 && index < count))
      return true;
    return fail(at, std::string(what) + " " + std::to_string(index) + " names none of the " + std::to_string(count) +
                        " there are");
  }

  void checkFile() {
    std::size_t pos = 0;
    // Twelve bytes cover the tag, the length and the version, so the two readInt calls below
    // cannot fail and _size - 8 cannot wrap.
    if (_size < 12 || std::memcmp(_data, "BB3D", 4) != 0) {
      fail(0, "not a B3D file (no \"BB3D\" header)");
      return;
    }
    pos = 4;
    std::int32_t length = 0;
    readInt(pos, _size, length, "length");
    // The declared length leaves out the tag and the length field itself: a 100-byte file must
    // declare 92.
    if (length < 0 || static_cast<std::size_t>(length) != _size - 8) {
      fail(4, "the header declares " + std::to_string(length) + " bytes after it, the file holds " +
                  std::to_string(_size - 8));
      return;
    }
    std::int32_t version = 0;
    readInt(pos, _size, version, "version");
    if (version != 1) {
      fail(8, "version " + std::to_string(version) + ", only version 1 is read");
      return;
    }
    while (pos < _size) {
      std::string tag;
      std::size_t end;
      const std::size_t at = pos;
      if (!readChunk(pos, _size, tag, end))
        return;
      // Brushes keep pointers to the textures read before them, which more
      // textures would move: textures first, then brushes, then nodes.
      bool ok;
      if (tag == "TEXS")
        ok = _brushes || _nodes ? fail(at, "textures after brushes or nodes") : checkTextures(pos, end);
      else if (tag == "BRUS")
        ok = _nodes ? fail(at, "brushes after nodes") : checkBrushes(pos, end);
      else if (tag == "NODE")
        ok = (++_nodes, checkNode(pos, end, 1));
      else
        ok = fail(at, "unknown chunk " + tag + " in the file");
      if (!ok)
        return;
      // The checks take pos by value, so the cursor here still stands at the start of the body and
      // must be moved to the chunk's end.
      pos = end;
    }
  }

  bool checkTextures(std::size_t pos, std::size_t end) {
    while (pos < end) {
      std::string file;
      std::int32_t flags, blend;
      if (!readString(pos, end, file, "texture file name") || !readInt(pos, end, flags, "texture flags") ||
          !readInt(pos, end, blend, "texture blend") || !readFloats(pos, end, 5, "texture placement"))
        return false;
      // Collects the names for the caller; whether those files exist or are sound is not examined
      // here. If a later check fails, the names found so far stay in the result.
      _result.References.push_back(file);
      ++_textures;
    }
    return true;
  }

  // The layer count is stored once and holds for every brush in the chunk. With 2 layers, each
  // brush is its name followed by 20 bytes of floats, 8 of blend and effects and 8 of texture
  // indices.
  bool checkBrushes(std::size_t pos, std::size_t end) {
    std::int32_t layers;
    if (!readInt(pos, end, layers, "texture count"))
      return false;
    if (layers < 0 || layers > MaxBrushTextures)
      return fail(pos - 4, "brushes with " + std::to_string(layers) + " texture layers");
    while (pos < end) {
      std::string name;
      std::int32_t blend, fx;
      if (!readString(pos, end, name, "brush name") || !readFloats(pos, end, 5, "brush colour") ||
          !readInt(pos, end, blend, "brush blend") || !readInt(pos, end, fx, "brush effects"))
        return false;
      for (std::int32_t i = 0; i < layers; ++i) {
        std::int32_t texture = 0;
        // Textures cannot follow brushes that were read, so _textures is already the full count
        // here. An index of -1 leaves the layer empty.
        if (!readInt(pos, end, texture, "brush textures") ||
            !checkIndex(pos - 4, texture, _textures, "brush texture", true))
          return false;
      }
      ++_brushes;
    }
    return true;
  }

  bool checkNode(std::size_t pos, std::size_t end, int depth) {
    // Root nodes start at depth 1, so 128 levels pass and the 129th is refused. The limit also
    // bounds this function's own recursion.
    if (depth > MaxNodeDepth)
      return fail(pos, "nodes nested deeper than " + std::to_string(MaxNodeDepth));
    std::string name;
    if (!readString(pos, end, name, "node name") || !readFloats(pos, end, 10, "node placement"))
      return false;
    while (pos < end) {
      std::string tag;
      std::size_t childEnd;
      const std::size_t at = pos;
      if (!readChunk(pos, end, tag, childEnd))
        return false;
      bool ok;
      if (tag == "MESH")
        ok = checkMesh(pos, childEnd);
      else if (tag == "BONE")
        ok = checkBone(pos, childEnd);
      else if (tag == "KEYS")
        ok = checkKeys(pos, childEnd);
      else if (tag == "ANIM")
        ok = checkAnimation(pos, childEnd);
      else if (tag == "NODE")
        ok = checkNode(pos, childEnd, depth + 1);
      else
        ok = fail(at, "unknown chunk " + tag + " in a node");
      if (!ok)
        return false;
      pos = childEnd;
    }
    return true;
  }

  bool checkMesh(std::size_t pos, std::size_t end) {
    std::int32_t brush;
    if (!readInt(pos, end, brush, "brush") || !checkIndex(pos - 4, brush, _brushes, "mesh brush", true))
      return false;
    // -1 means no VRTS chunk yet, which differs from 0, an empty one. An empty VRTS chunk is
    // accepted, but then no triangle index can be valid.
    std::int32_t vertices = -1;
    while (pos < end) {
      std::string tag;
      std::size_t childEnd;
      const std::size_t at = pos;
      if (!readChunk(pos, end, tag, childEnd))
        return false;
      bool ok;
      if (tag == "VRTS")
        ok = vertices < 0 ? checkVertices(pos, childEnd, vertices) : fail(at, "a second VRTS chunk in a mesh");
      else if (tag == "TRIS")
        ok = vertices < 0 ? fail(at, "triangles before the vertices of a mesh")
                          : checkTriangles(pos, childEnd, vertices);
      else
        ok = fail(at, "unknown chunk " + tag + " in a mesh");
      if (!ok)
        return false;
      pos = childEnd;
    }
    if (vertices < 0)
      return fail(end, "a mesh without vertices");
    // Set only once the whole mesh has passed, for the BONE chunks that come later in file order,
    // including those in child nodes.
    _meshVertices = vertices;
    return true;
  }

  bool checkVertices(std::size_t pos, std::size_t end, std::int32_t& count) {
    std::int32_t flags, sets, setSize;
    if (!readInt(pos, end, flags, "vertex flags") || !readInt(pos, end, sets, "texture coordinate sets") ||
        !readInt(pos, end, setSize, "texture coordinate size"))
      return false;
    if (sets < 0 || sets > MaxTexCoordSets || setSize < 0 || setSize > MaxTexCoordSetSize)
      return fail(pos - 8, std::to_string(sets) + " texture coordinate sets of " + std::to_string(setSize) + " values");
    // Three floats are the position; flag 1 adds three and flag 2 adds four. Flags 3 with one set
    // of 2 values gives 3 + 3 + 4 + 2 = 12 floats, or 48 bytes. The size is never below 12, so the
    // remainder below never divides by zero.
    const std::size_t floats =
        3 + ((flags & 1) ? 3 : 0) + ((flags & 2) ? 4 : 0) + static_cast<std::size_t>(sets * setSize);
    const std::size_t vertexSize = floats * 4;
    if ((end - pos) % vertexSize != 0)
      return fail(pos, "the vertices take " + std::to_string(end - pos) + " bytes, not a whole number of " +
                           std::to_string(vertexSize) + "-byte vertices");
    const std::size_t vertices = (end - pos) / vertexSize;
    if (!readFloats(pos, end, vertices * floats, "vertices"))
      return false;
    // Fits: a chunk's length is a non-negative 32-bit number, and each vertex takes at least 12
    // bytes of it.
    count = static_cast<std::int32_t>(vertices);
    return true;
  }

  bool checkTriangles(std::size_t pos, std::size_t end, std::int32_t vertices) {
    std::int32_t brush;
    if (!readInt(pos, end, brush, "brush") || !checkIndex(pos - 4, brush, _brushes, "triangle brush", true))
      return false;
    // A triangle is three 4-byte indices, so 24 bytes make two. Once this holds, the readInt in
    // the loop cannot run short and its result is not needed.
    if ((end - pos) % 12 != 0)
      return fail(pos, "the triangles take " + std::to_string(end - pos) + " bytes, not a whole number of triangles");
    while (pos < end) {
      std::int32_t index = 0;
      readInt(pos, end, index, "triangles");
      if (!checkIndex(pos - 4, index, vertices, "triangle vertex", false))
        return false;
    }
    return true;
  }

  // Each weight is a vertex index and a float, 8 bytes together. Before any mesh has been read the
  // vertex count is 0, so only an empty chunk passes.
  bool checkBone(std::size_t pos, std::size_t end) {
    if ((end - pos) % 8 != 0)
      return fail(pos, "the bone weights take " + std::to_string(end - pos) + " bytes, not a whole number of weights");
    while (pos < end) {
      std::int32_t vertex = 0;
      readInt(pos, end, vertex, "bone weights");
      if (!checkIndex(pos - 4, vertex, _meshVertices, "bone vertex", false) || !readFloats(pos, end, 1, "bone weights"))
        return false;
    }
    return true;
  }

  bool checkKeys(std::size_t pos, std::size_t end) {
    std::int32_t flags;
    if (!readInt(pos, end, flags, "key flags"))
      return false;
    // Flags choose which values each key stores: all three give 3 + 3 + 4 = 10 floats and a
    // 44-byte key. With none set, a key is just its 4-byte frame number, so keySize is never zero.
    const std::size_t floats = ((flags & 1) ? 3 : 0) + ((flags & 2) ? 3 : 0) + ((flags & 4) ? 4 : 0);
    const std::size_t keySize = 4 + floats * 4;
    if ((end - pos) % keySize != 0)
      return fail(pos, "the key frames take " + std::to_string(end - pos) + " bytes, not a whole number of " +
                           std::to_string(keySize) + "-byte keys");
    while (pos < end) {
      std::int32_t frame;
      if (!readInt(pos, end, frame, "key frames") || !readFloats(pos, end, floats, "key frames"))
        return false;
    }
    return true;
  }

  bool checkAnimation(std::size_t pos, std::size_t end) {
    // The exact size makes the two readInt calls below certain to succeed. Zero frames is
    // accepted.
    if (end - pos != 12)
      return fail(pos, "an animation of " + std::to_string(end - pos) + " bytes instead of 12");
    std::int32_t flags = 0, frames = 0;
    readInt(pos, end, flags, "animation flags");
    readInt(pos, end, frames, "animation frames");
    if (frames < 0)
      return fail(pos - 4, "an animation of " + std::to_string(frames) + " frames");
    return readFloats(pos, end, 1, "animation speed");
  }

  const std::uint8_t* _data;
  std::size_t _size;
  // Problem stays empty as long as nothing has failed.
  SDataCheck _result;
  std::int32_t _textures = 0;
  std::int32_t _brushes = 0;
  // Counts root nodes only, and serves checkFile as a sign that textures and brushes may no longer
  // follow.
  std::int32_t _nodes = 0;
  //! Vertices of the last mesh read: bone weights name those.
  std::int32_t _meshVertices = 0;
};

} // namespace

// Each call uses a fresh checker, so no counts carry over from one file to the next.
SDataCheck checkB3D(const std::uint8_t* data, std::size_t size) { return CB3DChecker(data, size).run(); }

} // namespace cvn
