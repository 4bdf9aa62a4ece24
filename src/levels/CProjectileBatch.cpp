/*
 * Turns a list of placements into world-space triangles and hands them to the driver in as few
 * calls as 16-bit indices allow. The constructor takes one mesh buffer and works out from it a
 * flat disc and a bounding radius. Each render pass then walks the placements, leaves out those
 * outside the camera's view, and appends either the whole mesh or the disc to shared vertex and
 * index lists. Those lists are drawn and emptied when the next copy would not fit, and once more
 * at the end.
 */
#include "levels/CProjectileBatch.h"

#include <IAnimatedMesh.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <SViewFrustum.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

//! What 16-bit indices can count.
const irr::u32 MaxVertices = std::numeric_limits<irr::u16>::max() + 1u;
const irr::video::SColor White(255, 255, 255, 255);

} // namespace

CProjectileBatch::CProjectileBatch(irr::scene::ISceneManager* scene, irr::scene::IAnimatedMesh* mesh)
    : irr::scene::ISceneNode(scene->getRootSceneNode(), scene, -1), _shape(nullptr), _drawn(0) {
  if (mesh && mesh->getMesh(0) && mesh->getMesh(0)->getMeshBufferCount() > 0) {
    irr::scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0);
    // The rest of the class reads the buffer as S3DVertex with 16-bit indices, and one copy must
    // fit in a single draw. Any other mesh leaves _shape null, and the batch then draws nothing.
    if (buffer->getVertexType() == irr::video::EVT_STANDARD && buffer->getIndexType() == irr::video::EIT_16BIT &&
        buffer->getVertexCount() > 0 && buffer->getVertexCount() <= MaxVertices) {
      _shape = buffer;
      // Holds a reference for the batch's lifetime; the destructor drops it.
      _shape->grab();
      _material = buffer->getMaterial();
    }
  }
  if (_shape) {
    const irr::video::S3DVertex* vertices = static_cast<const irr::video::S3DVertex*>(_shape->getVertices());
    irr::u32 red = 0, green = 0, blue = 0;
    irr::u32 brightest = 0;
    _discRadius = 0.f;
    for (irr::u32 v = 0; v < _shape->getVertexCount(); ++v) {
      const irr::video::SColor c = vertices[v].Color;
      red += c.getRed();
      green += c.getGreen();
      blue += c.getBlue();
      if (c.getAverage() > vertices[brightest].Color.getAverage())
        brightest = v;
      // Seen from anywhere, a bullet covers about its widest section.
      const irr::core::vector3df& p = vertices[v].Pos;
      _discRadius = std::max(_discRadius, std::sqrt(p.X * p.X + p.Y * p.Y));
      // The disc radius is measured from the z axis, the reach from the origin: a vertex at (3, 4,
      // 12) gives 5 and 13.
      _reach = std::max(_reach, p.getLength());
    }
    const irr::u32 n = _shape->getVertexCount();
    _discRim = irr::video::SColor(255, red / n, green / n, blue / n);
    _discCentre = vertices[brightest].Color;
  }
  for (irr::u32 i = 0; i < DiscSides; ++i) {
    const irr::f32 a = 2.f * irr::core::PI * static_cast<irr::f32>(i) / DiscSides;
    _rim[i].set(std::cos(a), std::sin(a));
  }
  // The bullets are anywhere in the arena: the batch is never culled as a whole.
  setAutomaticCulling(irr::scene::EAC_OFF);
  _box.reset(0.f, 0.f, 0.f);
}

CProjectileBatch::~CProjectileBatch() {
  if (_shape)
    _shape->drop();
}

void CProjectileBatch::OnRegisterSceneNode() {
  if (IsVisible && _shape)
    SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_SOLID);
  ISceneNode::OnRegisterSceneNode();
}

void CProjectileBatch::render() {
  _drawn = _drawnFar = _culled = 0;
  if (!_shape)
    return;
  _driver = SceneManager->getVideoDriver();
  // The vertices are already moved to their places in world space, so the driver must not move
  // them again.
  _driver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
  _driver->setMaterial(_material);

  // The camera's right and up in the world, for the discs.
  irr::core::vector3df eye(0.f, 0.f, 0.f), right(1.f, 0.f, 0.f), up(0.f, 1.f, 0.f);
  const irr::scene::SViewFrustum* frustum = nullptr;
  if (irr::scene::ICameraSceneNode* camera = SceneManager->getActiveCamera()) {
    frustum = camera->getViewFrustum();
    const irr::core::matrix4& view = camera->getViewMatrix();
    right.set(view[0], view[4], view[8]);
    up.set(view[1], view[5], view[9]);
    eye = camera->getAbsolutePosition();
  }
  right.normalize();
  up.normalize();

  // Squared to match getDistanceFromSQ: 80 becomes 6400. For 0 the limit is the largest float,
  // which no finite distance exceeds.
  const irr::f32 far = _farDistance > 0.f ? _farDistance * _farDistance : std::numeric_limits<irr::f32>::max();
  _vertices.clear();
  _indices.clear();
  // On a software renderer every vertex handed over costs the main thread, seen or not.
  const auto unseen = [this, frustum](const irr::core::vector3df& at) {
    if (!frustum)
      return false;
    // The planes face outwards, so a copy is left out only when its whole sphere lies beyond one
    // of them. With a reach of 2, a centre 1.5 outside is still drawn.
    for (irr::u32 p = 0; p < irr::scene::SViewFrustum::VF_PLANE_COUNT; ++p)
      if (frustum->planes[p].getDistanceTo(at) > _reach)
        return true;
    return false;
  };
  for (const SPlace& place : _placed) {
    if (unseen(place.Position)) {
      ++_culled;
      continue;
    }
    ++_drawn;
    if (place.Position.getDistanceFromSQ(eye) > far) {
      ++_drawnFar;
      addDisc(place.Position, right * _discRadius, up * _discRadius);
    } else {
      addMesh(place);
    }
  }
  flush();
}

void CProjectileBatch::makeRoom(irr::u32 vertices) {
  // Must run before the caller takes its first index, since a flush restarts numbering at 0.
  // Exactly 65536 vertices still fit, the last having index 65535.
  if (_vertices.size() + vertices > MaxVertices)
    flush();
}

void CProjectileBatch::addMesh(const SPlace& where) {
  const irr::u32 count = _shape->getVertexCount();
  makeRoom(count);
  irr::core::matrix4 place;
  place.setRotationDegrees(where.Rotation);
  place.setTranslation(where.Position);
  const irr::u16 first = static_cast<irr::u16>(_vertices.size());
  const irr::video::S3DVertex* vertices = static_cast<const irr::video::S3DVertex*>(_shape->getVertices());
  for (irr::u32 v = 0; v < count; ++v) {
    irr::video::S3DVertex vertex = vertices[v];
    place.transformVect(vertex.Pos);
    place.rotateVect(vertex.Normal);
    // A Flash of 0.25 turns a red of 100 into about 139, and 1 or more gives plain white.
    if (where.Flash > 0.f)
      vertex.Color = White.getInterpolated(vertex.Color, std::min(where.Flash, 1.f));
    _vertices.push_back(vertex);
  }
  const irr::u16* indices = _shape->getIndices();
  // The mesh's indices count from its own first vertex, so they are shifted: with first at 200,
  // index 3 becomes 203.
  for (irr::u32 i = 0; i < _shape->getIndexCount(); ++i)
    _indices.push_back(static_cast<irr::u16>(first + indices[i]));
}

void CProjectileBatch::addDisc(const irr::core::vector3df& centre, const irr::core::vector3df& right,
                               const irr::core::vector3df& up) {
  makeRoom(DiscSides + 1);
  const irr::u16 first = static_cast<irr::u16>(_vertices.size());
  const irr::core::vector3df normal = right.crossProduct(up).normalize();
  _vertices.push_back(irr::video::S3DVertex(centre, normal, _discCentre, irr::core::vector2df(0.5f, 0.5f)));
  for (irr::u32 i = 0; i < DiscSides; ++i)
    _vertices.push_back(irr::video::S3DVertex(centre + right * _rim[i].X + up * _rim[i].Y, normal, _discRim,
                                              irr::core::vector2df(0.5f, 0.5f)));
  // Wound to face the camera.
  for (irr::u32 i = 0; i < DiscSides; ++i) {
    _indices.push_back(first);
    // The modulo closes the fan: with first at 10, the last triangle is 10, 11, 15.
    _indices.push_back(static_cast<irr::u16>(first + 1 + (i + 1) % DiscSides));
    _indices.push_back(static_cast<irr::u16>(first + 1 + i));
  }
}

void CProjectileBatch::flush() {
  if (!_indices.empty())
    _driver->drawVertexPrimitiveList(_vertices.data(), static_cast<irr::u32>(_vertices.size()), _indices.data(),
                                     static_cast<irr::u32>(_indices.size() / 3), irr::video::EVT_STANDARD,
                                     irr::scene::EPT_TRIANGLES, irr::video::EIT_16BIT);
  _vertices.clear();
  _indices.clear();
}
