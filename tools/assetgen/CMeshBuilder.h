#ifndef IVROMEL_TOOLS_ASSETGEN_CMESHBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CMESHBUILDER_H

#include "SQuat.h"
#include "SVec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class CB3DWriter;

//! A rounded rectangle (a superellipse; exponent 2 gives an ellipse) around centre, in the plane
//! of the directions u and v, with the given half sizes along them.
std::vector<SVec3> superellipse(const SVec3& centre, const SVec3& u, const SVec3& v, float halfU, float halfV,
                                float exponent, int segments = 12);

SVec3 centroid(const std::vector<SVec3>& points);

//! Builds flat-shaded polygons coloured through their vertices, in parts (an animated mesh has
//! one part per bone), and writes them as a full-bright Blitz3D mesh: the 3D library draws
//! them unlit, with the shading baked into the colours.
class CMeshBuilder {
public:
  struct SVertex {
    SVec3 Pos, Normal, Colour;
  };
  struct SPart {
    std::vector<SVertex> Vertices;
    std::vector<uint32_t> Indices;
  };
  //! How a polygon's colour is shaded from its outward normal when it is added.
  enum EShading {
    Sunlit, //!< lit by the sun (see setLight)
    Glowing //!< full colour, turning white-hot where the face looks at a chase camera behind and above
  };

  explicit CMeshBuilder(int partCount = 1);

  void resizeParts(int partCount);
  void setShading(EShading shading) { _shading = shading; }
  //! The direction towards the sun of Sunlit faces; by default above, to the right and behind
  //! (-z), which lights what a chase camera sees of a craft flying along +z.
  void setLight(const SVec3& towardsSun) { _light = towardsSun.normalized(); }
  //! Rotates, then moves, every point of the shapes added afterwards.
  void setPlacement(const SQuat& rotation, const SVec3& offset);
  void clearPlacement() { setPlacement({}, {}); }

  //! A convex polygon; inside is any point behind it, which decides which side faces out.
  void addPolygon(int part, std::vector<SVec3> points, const SVec3& inside, const SVec3& colour);
  //! Quads between successive rings of as many points each, optionally closed at either end.
  void addLoft(int part, const std::vector<std::vector<SVec3>>& rings, const SVec3& colour, const SVec3* startCap,
               const SVec3* endCap);
  //! A flat outline extruded by thickness.
  void addPlate(int part, const std::vector<SVec3>& outline, const SVec3& thickness, const SVec3& colour);
  void addBox(int part, const SVec3& centre, const SVec3& half, const SVec3& colour);

  //! Scales every point added so far about the origin.
  void scale(float factor);

  const std::vector<SPart>& parts() const { return _parts; }

  //! The one brush of these meshes: white, full-bright, colours taken from the vertices.
  static void writeBrush(CB3DWriter& writer, const std::string& name);
  //! Writes a MESH chunk of every part's vertices, scaled; returns each part's first vertex.
  std::vector<uint32_t> writeMesh(CB3DWriter& writer, float scale) const;
  //! A whole file: one node holding the mesh, no animation.
  std::vector<uint8_t> buildStaticB3D(const std::string& name) const;

private:
  SVec3 place(const SVec3& point) const { return _rotation.rotate(point) + _offset; }
  SVec3 shade(const SVec3& colour, const SVec3& normal) const;

  std::vector<SPart> _parts;
  EShading _shading = Sunlit;
  SVec3 _light;
  SQuat _rotation;
  SVec3 _offset;
  bool _placed = false;
};

} // namespace assetgen

#endif
