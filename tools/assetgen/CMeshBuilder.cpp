/*
 * Turns polygons into flat-shaded triangles with the light baked into their vertex colours, and
 * writes them as a B3D mesh. Lofts, plates and boxes all come down to addPolygon(), which places,
 * orients and shades a face and stores it in its part. Placement, shading and light are builder
 * state read at that moment, so they must be set before the shapes they are meant for. Writing
 * joins the parts into one vertex list.
 */
#include "CMeshBuilder.h"

#include "CB3DWriter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Both point away from the mesh, so a positive dot product with a normal means that the face is
// turned towards the light or the camera.
const SVec3 LightDirection = SVec3(0.3f, 1.0f, -0.55f).normalized();
const SVec3 TowardsChaseCamera = SVec3(0.0f, 0.45f, -1.0f).normalized();

} // namespace

std::vector<SVec3> superellipse(const SVec3& centre, const SVec3& u, const SVec3& v, float halfU, float halfV,
                                float exponent, int segments) {
  std::vector<SVec3> points;
  for (int i = 0; i < segments; ++i) {
    // The half step puts points beside the axes instead of on them: 4 segments give 45, 135, 225
    // and 315 degrees, a box with flat sides.
    const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    const float c = std::cos(a), s = std::sin(a);
    // Solves |x|^n + |y|^n = 1. The power needs a base that is not negative, so the sign is put
    // back afterwards. At 45 degrees exponent 4 turns 0.71 into 0.84, pushing the corner outwards.
    const float x = std::copysign(std::pow(std::fabs(c), 2.0f / exponent), c);
    const float y = std::copysign(std::pow(std::fabs(s), 2.0f / exponent), s);
    points.push_back(centre + u * (halfU * x) + v * (halfV * y));
  }
  return points;
}

SVec3 centroid(const std::vector<SVec3>& points) {
  SVec3 sum;
  for (const SVec3& p : points)
    sum = sum + p;
  return sum * (1.0f / static_cast<float>(points.size()));
}

CMeshBuilder::CMeshBuilder(int partCount) : _light(LightDirection) { resizeParts(partCount); }

// The part numbers given to the add methods index this vector unchecked, so they must stay below
// partCount.
void CMeshBuilder::resizeParts(int partCount) { _parts.resize(static_cast<size_t>(partCount)); }

void CMeshBuilder::setPlacement(const SQuat& rotation, const SVec3& offset) {
  _rotation = rotation;
  _offset = offset;
  // A unit quaternion with W = 1 does not rotate, so an identity placement skips the work per
  // point.
  _placed = rotation.W != 1 || offset.length() != 0;
}

SVec3 CMeshBuilder::shade(const SVec3& colour, const SVec3& normal) const {
  if (_shading == Glowing) {
    // The cube keeps the white to faces turned almost straight at the camera: facing 1 goes 75% of
    // the way to white, 0.5 only about 9%.
    const float facing = std::max(0.0f, normal.dot(TowardsChaseCamera));
    return lerp(colour, SVec3{1, 1, 1}, 0.75f * facing * facing * facing);
  }
  const float light = std::max(0.0f, normal.dot(_light));
  // Faces away from the sun keep 0.45 of their colour, and undersides get up to 0.1 more. Full sun
  // would reach 1.05, so the factor is capped at 1.
  return colour * std::min(1.0f, 0.45f + 0.6f * light + 0.1f * std::max(0.0f, -normal.Y));
}

void CMeshBuilder::addPolygon(int part, std::vector<SVec3> points, const SVec3& inside, const SVec3& colour) {
  SVec3 behind = inside;
  if (_placed) {
    for (SVec3& p : points)
      p = place(p);
    // The reference point has to move with the polygon, or the test below could turn the face
    // inwards.
    behind = place(inside);
  }
  SVec3 normal;
  for (size_t i = 0; i < points.size(); ++i) {
    const SVec3& a = points[i];
    const SVec3& b = points[(i + 1) % points.size()];
    // Summing over all edges still gives a normal when some points coincide, where the cross
    // product of a single corner could be zero.
    normal = normal + SVec3{(a.Y - b.Y) * (a.Z + b.Z), (a.Z - b.Z) * (a.X + b.X), (a.X - b.X) * (a.Y + b.Y)};
  }
  // Newell's normal follows the points' order (counter-clockwise round it); order the points
  // so that it faces outwards, which is the winding the library draws as front faces.
  normal = normal.normalized();
  if (normal.dot(centroid(points) - behind) < 0) {
    std::reverse(points.begin(), points.end());
    normal = normal * -1.0f;
  }
  const SVec3 shaded = shade(colour, normal);
  SPart& target = _parts[static_cast<size_t>(part)];
  const uint32_t base = static_cast<uint32_t>(target.Vertices.size());
  // Polygons share no vertices, even along common edges, because each needs its own normal and
  // colour.
  for (const SVec3& p : points)
    target.Vertices.push_back({p, normal, shaded});
  // A fan from the first point, which is why the polygon must be convex: four points give 0 1 2
  // and 0 2 3.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    target.Indices.push_back(base);
    target.Indices.push_back(base + i);
    target.Indices.push_back(base + i + 1);
  }
}

void CMeshBuilder::addLoft(int part, const std::vector<std::vector<SVec3>>& rings, const SVec3& colour,
                           const SVec3* startCap, const SVec3* endCap) {
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    const std::vector<SVec3>& a = rings[r];
    const std::vector<SVec3>& b = rings[r + 1];
    // The middle between the two ring centres serves as the point behind all quads of this band.
    // The rings must have equal point counts, as b is indexed by a's size.
    const SVec3 inside = (centroid(a) + centroid(b)) * 0.5f;
    for (size_t i = 0; i < a.size(); ++i) {
      const size_t j = (i + 1) % a.size();
      addPolygon(part, {a[i], a[j], b[j], b[i]}, inside, colour);
    }
  }
  // A cap faces away from the neighbouring ring, so closing an end takes at least two rings.
  if (startCap)
    addPolygon(part, rings.front(), centroid(rings[1]), *startCap);
  if (endCap)
    addPolygon(part, rings.back(), centroid(rings[rings.size() - 2]), *endCap);
}

void CMeshBuilder::addPlate(int part, const std::vector<SVec3>& outline, const SVec3& thickness, const SVec3& colour) {
  std::vector<SVec3> top;
  for (const SVec3& p : outline)
    top.push_back(p + thickness);
  const SVec3 inside = centroid(outline) + thickness * 0.5f;
  addPolygon(part, outline, inside, colour);
  addPolygon(part, top, inside, colour);
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    addPolygon(part, {outline[i], outline[j], top[j], top[i]}, inside, colour);
  }
}

// The bottom face extruded upwards by the full height: a half height of 1 runs from 1 below the
// centre to 1 above.
void CMeshBuilder::addBox(int part, const SVec3& centre, const SVec3& half, const SVec3& colour) {
  const SVec3& h = half;
  addPlate(part,
           {centre + SVec3{-h.X, -h.Y, -h.Z}, centre + SVec3{h.X, -h.Y, -h.Z}, centre + SVec3{h.X, -h.Y, h.Z},
            centre + SVec3{-h.X, -h.Y, h.Z}},
           {0, 2 * h.Y, 0}, colour);
}

// Normals keep their direction and length under a positive uniform factor, so only positions
// change.
void CMeshBuilder::scale(float factor) {
  for (SPart& part : _parts)
    for (SVertex& v : part.Vertices)
      v.Pos = v.Pos * factor;
}

void CMeshBuilder::writeBrush(CB3DWriter& w, const std::string& name) {
  w.beginChunk("BRUS");
  // No textures, so no texture numbers follow at the end of the chunk.
  w.writeInt(0);
  w.writeString(name);
  for (int i = 0; i < 4; ++i)
    w.writeFloat(1.0f);
  w.writeFloat(0.0f); // shininess
  w.writeInt(1);      // blend
  w.writeInt(1 | 2);  // full-bright, vertex colours
  w.endChunk();
}

std::vector<uint32_t> CMeshBuilder::writeMesh(CB3DWriter& w, float scale) const {
  std::vector<uint32_t> firstVertex;
  w.beginChunk("MESH");
  // The mesh names no brush of its own; the TRIS chunk below picks brush 0, the one from
  // writeBrush().
  w.writeInt(-1);
  w.beginChunk("VRTS");
  w.writeInt(1 | 2); // normals, colours
  w.writeInt(1);     // one set of texture coordinates ...
  w.writeInt(2);     // ... of two values
  uint32_t count = 0;
  for (const SPart& part : _parts) {
    firstVertex.push_back(count);
    for (const SVertex& v : part.Vertices) {
      w.writeVec(v.Pos * scale);
      w.writeVec(v.Normal);
      w.writeFloat(std::min(1.0f, v.Colour.X));
      w.writeFloat(std::min(1.0f, v.Colour.Y));
      w.writeFloat(std::min(1.0f, v.Colour.Z));
      w.writeFloat(1.0f);
      // Unused texture coordinates, still written because the header above promises two values per
      // vertex.
      w.writeFloat(0.0f);
      w.writeFloat(0.0f);
    }
    count += static_cast<uint32_t>(part.Vertices.size());
  }
  w.endChunk();
  w.beginChunk("TRIS");
  w.writeInt(0);
  for (size_t p = 0; p < _parts.size(); ++p)
    for (uint32_t index : _parts[p].Indices)
      w.writeInt(static_cast<int32_t>(firstVertex[p] + index));
  w.endChunk();
  w.endChunk(); // MESH
  return firstVertex;
}

std::vector<uint8_t> CMeshBuilder::buildStaticB3D(const std::string& name) const {
  CB3DWriter w;
  w.beginChunk("BB3D");
  w.writeInt(1);
  writeBrush(w, name);
  w.beginChunk("NODE");
  w.writeString(name);
  w.writeVec({0, 0, 0});
  w.writeVec({1, 1, 1});
  w.writeQuat({});
  writeMesh(w, 1.0f);
  w.endChunk(); // NODE
  w.endChunk(); // BB3D
  return w.bytes();
}

} // namespace assetgen
