/*
 * Builds a craft from rigid pieces that move on a skeleton, and writes it with its animation as
 * Blitz3D bytes. The constructor lays out the bones with their poses, then fills one mesh part per
 * bone, so a bone's index is also its part number. Geometry and joints are given in mesh space in
 * the jet pose. Writing samples the blended pose of a bone at whole frames and turns it into keys
 * relative to the parent bone.
 */
#include "CCraftBuilder.h"

#include "CB3DWriter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace assetgen {

namespace {

// The craft is modelled in design units and written scaled, so that it fills the chase
// camera's view (the jet is about 27 units long, the robot about 24 units tall).
const float Scale = 2.0f;

// The clamp holds a bone still before and after its window, and the curve starts and stops with
// zero speed. For example 0.25 gives 0.156 and 0.5 gives 0.5.
float smoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

//! A rounded rectangular cross-section (a superellipse) in the plane z = const.
std::vector<SVec3> ring(float cx, float cy, float z, float halfWidth, float halfHeight, float exponent,
                        int segments = 12) {
  // Larger exponents square off the corners, and 2 gives a plain ellipse. Rings joined in one loft
  // need the same number of segments, because their points are paired by index.
  return superellipse({cx, cy, z}, {1, 0, 0}, {0, 1, 0}, halfWidth, halfHeight, exponent, segments);
}

SVec3 mirrorX(const SVec3& v) { return {-v.X, v.Y, v.Z}; }

} // namespace

SCraftStyle yf19Style() {
  SCraftStyle s;
  s.Name = "yf19";
  s.LeftBoosterJoint = "booster_left";
  s.RightBoosterJoint = "booster_right";
  s.Body = {0.92f, 0.93f, 0.95f};
  s.Accent = {0.16f, 0.32f, 0.85f};
  s.Trim = {0.78f, 0.16f, 0.14f};
  s.Glass = {0.2f, 0.55f, 0.85f};
  s.Engine = {0.55f, 0.58f, 0.63f};
  s.Nozzle = {0.26f, 0.27f, 0.3f};
  s.Visor = {0.3f, 1.0f, 0.45f};
  s.Exhaust = {1.0f, 0.6f, 0.2f};
  s.WingSweep = 1.0f;
  return s;
}

SCraftStyle yf21Style() {
  // Whatever is not overwritten below comes from the other style: the right booster joint's name
  // and the nozzle colour. A change there shows up here too.
  SCraftStyle s = yf19Style();
  s.Name = "yf21";
  s.LeftBoosterJoint = "Bone.047";
  s.Body = {0.45f, 0.47f, 0.52f};
  s.Accent = {0.12f, 0.12f, 0.16f};
  s.Trim = {0.9f, 0.75f, 0.2f};
  s.Glass = {0.85f, 0.6f, 0.15f};
  s.Engine = {0.32f, 0.34f, 0.38f};
  s.Visor = {1.0f, 0.25f, 0.2f};
  s.Exhaust = {0.4f, 0.7f, 1.0f};
  s.WingSweep = 1.35f;
  return s;
}

// The skeleton has to come first: it fixes the number of parts, and adding geometry indexes the
// parts without growing them.
CCraftBuilder::CCraftBuilder(const SCraftStyle& style) : _style(style) {
  buildSkeleton();
  _mesh.resizeParts(static_cast<int>(_bones.size()));
  buildGeometry();
}

// Returns the new bone's index, which later calls use as the parent and the geometry uses as the
// part number.
int CCraftBuilder::addBone(const std::string& name, int parent, const SVec3& joint) {
  SBone b;
  b.Name = name;
  b.Parent = parent;
  b.Joint = joint;
  // By default a bone moves during the whole of both transformations. A window must keep a width
  // above zero, since blendPose divides by it.
  for (auto& window : b.Window) {
    window[0] = 0.0f;
    window[1] = 1.0f;
  }
  _bones.push_back(b);
  return static_cast<int>(_bones.size()) - 1;
}

void CCraftBuilder::buildSkeleton() {
  // Bone indices are fixed by this order (see buildGeometry).
  const int pelvis = addBone("pelvis", -1, {0, 0, -1});
  const int torso = addBone("torso", pelvis, {0, 0, -1});
  const int nose = addBone("nose", torso, {0, 0.55f, 3.0f});
  const int head = addBone("head", torso, {0, 0, 2.3f});
  const int wingL = addBone("wing_left", torso, {-0.75f, 0.15f, 1.0f});
  const int wingR = addBone("wing_right", torso, {0.75f, 0.15f, 1.0f});
  const int armL = addBone("arm_left", torso, {-0.45f, -0.75f, 2.0f});
  const int foreL = addBone("forearm_left", armL, {-0.45f, -0.75f, 0.4f});
  const int armR = addBone("arm_right", torso, {0.45f, -0.75f, 2.0f});
  const int foreR = addBone("forearm_right", armR, {0.45f, -0.75f, 0.4f});
  // The thighs and legs take indices 10 to 13, left pair before right pair. Joints are absolute
  // positions; localTranslation subtracts the parent's.
  const int thighL = addBone("thigh_left", pelvis, {-1.15f, -0.35f, 1.6f});
  const int legL = addBone(_style.LeftBoosterJoint, thighL, {-1.15f, -0.35f, -1.4f});
  const int thighR = addBone("thigh_right", pelvis, {1.15f, -0.35f, 1.6f});
  const int legR = addBone(_style.RightBoosterJoint, thighR, {1.15f, -0.35f, -1.4f});

  // Poses are measured from the bind pose, not from the previous mode. The jet is not posed at
  // all, so it equals the bind pose, and a bone without an entry for a mode returns to its jet
  // position relative to its parent.
  auto pose = [this](int b, EMode mode, const SVec3& offset, const SVec3& angles) {
    bone(b).Poses[mode] = {offset, angles};
  };
  // Transformation 0 runs from jet to walker (frames 3 to 12), transformation 1 from walker to
  // robot (frames 12 to 18).
  auto window = [this](int b, int transformation, float from, float to) {
    bone(b).Window[transformation][0] = from;
    bone(b).Window[transformation][1] = to;
  };

  // Walker: the body hovers, the engines swing down into legs with the knees forward,
  // the arms come out of the belly and point forward.
  pose(pelvis, Walker, {0, 2.6f, 0}, {0, 0, 0});
  // Mirroring across x flips sideways offsets and turns about y and z, hence the factor s on
  // those; turns about x are the same on both sides.
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f; // -1 left, +1 right
    const int thigh = side == 0 ? thighL : thighR;
    const int leg = side == 0 ? legL : legR;
    const int arm = side == 0 ? armL : armR;
    const int fore = side == 0 ? foreL : foreR;
    const int wing = side == 0 ? wingL : wingR;

    pose(thigh, Walker, {0, 0, 0}, {-100, 0, 6 * s});
    // A child's angles add to its parent's: -100 for the thigh and 35 here leave the lower leg at
    // -65 degrees about x.
    pose(leg, Walker, {0, 0, 0}, {35, 0, 0});
    pose(arm, Walker, {0.6f * s, 0.15f, 0.3f}, {-130, 0, 0});
    pose(fore, Walker, {0, 0, 0}, {-40, 0, 0});

    // Robot: the body stands up on its pelvis, the legs slide down to the hips, the arms
    // move to the shoulders and hang, the wings fold onto the back.
    pose(thigh, Robot, {-0.05f * s, 0.15f, -2.4f}, {-8, -5 * s, 0});
    pose(leg, Robot, {0, 0, 0}, {14, 0, 0});
    pose(arm, Robot, {0.65f * s, 0.65f, 0.5f}, {0, -8 * s, 0});
    pose(fore, Robot, {0, 0, 0}, {-25, 0, 0});
    pose(wing, Robot, {0, 0.1f, 0}, {0, 55 * s, 70 * s});

    // Staggered windows make the parts move one after another. In the first transformation the
    // thigh moves from frame 3 to 9.3 (3 + 0.7 * 9), while the leg starts at 4.8 and the arm at
    // 6.15.
    window(thigh, 0, 0.0f, 0.7f);
    window(leg, 0, 0.2f, 0.85f);
    window(arm, 0, 0.35f, 1.0f);
    window(fore, 0, 0.45f, 1.0f);
    window(thigh, 1, 0.0f, 0.8f);
    window(leg, 1, 0.2f, 1.0f);
    window(arm, 1, 0.1f, 0.9f);
    window(fore, 1, 0.3f, 1.0f);
    window(wing, 1, 0.2f, 1.0f);
  }
  // The torso and thighs hang from the pelvis, so this quarter turn carries the whole craft. The
  // thighs' robot offsets and angles are therefore given in the turned frame.
  pose(pelvis, Robot, {0, 0.8f, 1.0f}, {-90, 0, 0});
  pose(nose, Robot, {0, 0, 0}, {-180, 0, 0});
  pose(head, Robot, {0, 0, 1.25f}, {0, 0, 0});
  window(pelvis, 0, 0.0f, 0.8f);
  window(nose, 1, 0.0f, 0.7f);
  // The head starts at frame 15.6 (12 + 0.6 * 6), when the nose, done at 16.2, has made about 94
  // percent of its turn.
  window(head, 1, 0.6f, 1.0f);
}

// Points are in design units in the jet pose; buildB3D applies the scale when it writes them.
void CCraftBuilder::buildGeometry() {
  const SCraftStyle& c = _style;
  // These numbers, and the ones worked out per side below, repeat the order of the addBone calls.
  // Inserting or moving a bone there means changing them here, or pieces end up on the wrong bone.
  const int pelvis = 0, torso = 1, nose = 2, head = 3;

  // Centre fuselage, capped at both ends: the ends show once the craft stands up.
  _mesh.addLoft(
      torso, {ring(0, 0, -1, 0.85f, 0.6f, 3.5f), ring(0, 0, 1, 0.82f, 0.6f, 3.5f), ring(0, 0, 3, 0.75f, 0.55f, 3.5f)},
      c.Body, &c.Trim, &c.Trim);
  // The plate's underside starts just inside the hull (0.57 against a hull top near 0.59 at the
  // rear), so no gap shows, and its top stands clear of the surface.
  _mesh.addPlate(torso, {{-0.22f, 0.57f, -0.9f}, {0.22f, 0.57f, -0.9f}, {0.2f, 0.53f, 2.9f}, {-0.2f, 0.53f, 2.9f}},
                 {0, 0.07f, 0}, c.Accent);
  _mesh.addPlate(torso, {{-0.5f, -0.62f, -0.6f}, {0.5f, -0.62f, -0.6f}, {0.45f, -0.58f, 2.6f}, {-0.45f, -0.58f, 2.6f}},
                 {0, -0.05f, 0}, c.Trim);

  // Nose and cockpit.
  _mesh.addLoft(nose,
                {ring(0, 0, 3.0f, 0.75f, 0.55f, 3.5f), ring(0, -0.05f, 5.4f, 0.55f, 0.42f, 3.0f),
                 ring(0, -0.15f, 7.2f, 0.22f, 0.2f, 2.2f), ring(0, -0.18f, 8.1f, 0.04f, 0.04f, 2.0f)},
                c.Body, &c.Trim, nullptr);
  _mesh.addLoft(nose,
                {ring(0, 0.5f, 3.3f, 0.28f, 0.14f, 2.0f), ring(0, 0.55f, 4.2f, 0.4f, 0.36f, 2.0f),
                 ring(0, 0.45f, 5.3f, 0.3f, 0.22f, 2.0f), ring(0, 0.36f, 5.9f, 0.06f, 0.05f, 2.0f)},
                c.Glass, &c.Glass, &c.Glass);
  _mesh.addLoft(nose, {ring(0, -0.12f, 7.25f, 0.23f, 0.21f, 2.2f), ring(0, -0.16f, 7.8f, 0.12f, 0.12f, 2.2f)}, c.Trim,
                nullptr, nullptr);

  // Head, hidden in the fuselage until the robot raises it.
  _mesh.addBox(head, {0, 0, 2.3f}, {0.3f, 0.26f, 0.28f}, c.Body);
  _mesh.addBox(head, {0, 0, 1.95f}, {0.15f, 0.15f, 0.3f}, c.Engine);
  // The visor is on the belly side (-y), which faces forwards once the pelvis has stood the body
  // up.
  _mesh.addBox(head, {0, -0.25f, 2.36f}, {0.22f, 0.045f, 0.08f}, c.Visor);
  _mesh.addBox(head, {-0.19f, 0.08f, 2.62f}, {0.04f, 0.04f, 0.12f}, c.Trim);
  _mesh.addBox(head, {0.19f, 0.08f, 2.62f}, {0.04f, 0.04f, 0.12f}, c.Trim);

  // Rear fuselage.
  _mesh.addLoft(
      pelvis,
      {ring(0, 0, -1, 0.85f, 0.6f, 3.5f), ring(0, 0, -3.0f, 0.6f, 0.45f, 3.0f), ring(0, 0, -4.0f, 0.3f, 0.25f, 2.5f)},
      c.Body, nullptr, &c.Nozzle);

  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    // Shapes are written for the right side and mirrored for the left. Mirroring reverses the
    // order of the points, which does no harm because addPolygon works out the winding itself.
    auto m = [s](const SVec3& v) { return s < 0 ? mirrorX(v) : v; };
    auto mAll = [&m](std::vector<SVec3> points) {
      for (SVec3& p : points)
        p = m(p);
      return points;
    };
    // Side 1, for example, gives wing 5, arm 8, forearm 9, thigh 12 and leg 13.
    const int wing = 4 + side;
    const int arm = side == 0 ? 6 : 8;
    const int fore = arm + 1;
    const int thigh = side == 0 ? 10 : 12;
    const int leg = thigh + 1;
    const float cx = 1.15f * s;

    // Swept wing with a coloured tip.
    const float sweep = c.WingSweep;
    // The sweep moves the whole tip back and keeps its chord of 0.8: a sweep of 1.35 puts the
    // tip's leading edge at z = -2.16 and its trailing edge at -2.96.
    const SVec3 rootLead{0.75f, 0.09f, 2.2f}, tipLead{5.2f, 0.09f, -1.6f * sweep};
    const SVec3 tipTrail{5.2f, 0.09f, -1.6f * sweep - 0.8f}, rootTrail{0.75f, 0.09f, -1.2f};
    _mesh.addPlate(wing, mAll({rootLead, tipLead, tipTrail, rootTrail}), {0, 0.12f, 0}, c.Body);
    // Fraction of the span at which x is 4.3, about 0.80; the coloured tip covers the rest.
    const float k = (4.3f - 0.75f) / (5.2f - 0.75f);
    SVec3 midLead = lerp(rootLead, tipLead, k), midTrail = lerp(rootTrail, tipTrail, k);
    // 0.21 is the wing's upper surface, 0.09 + 0.12, so the tip panel lies on top of it.
    midLead.Y = midTrail.Y = 0.21f;
    SVec3 tl = tipLead, tt = tipTrail;
    tl.Y = tt.Y = 0.21f;
    _mesh.addPlate(wing, mAll({midLead, tl, tt, midTrail}), {0, 0.025f, 0}, c.Accent);

    // Arm stowed under the belly: shoulder, upper arm, forearm, hand.
    _mesh.addBox(arm, m({0.45f, -0.75f, 2.0f}), {0.24f, 0.24f, 0.24f}, c.Body);
    _mesh.addBox(arm, m({0.45f, -0.75f, 1.2f}), {0.19f, 0.19f, 0.8f}, c.Engine);
    // The upper arm and forearm boxes meet at z = 0.4, the forearm's joint, so the elbow bends
    // where they touch.
    _mesh.addBox(fore, m({0.45f, -0.75f, -0.4f}), {0.22f, 0.22f, 0.8f}, c.Body);
    _mesh.addBox(fore, m({0.45f, -0.75f, -1.35f}), {0.16f, 0.18f, 0.15f}, c.Nozzle);

    // Engine nacelle: intake and front half (thigh), rear half with nozzle and fin (leg).
    _mesh.addLoft(thigh,
                  {ring(cx, -0.35f, 1.6f, 0.5f, 0.5f, 5.0f), ring(cx, -0.35f, 0.2f, 0.52f, 0.52f, 3.0f),
                   ring(cx, -0.35f, -1.4f, 0.5f, 0.5f, 2.5f)},
                  c.Body, &c.Nozzle, nullptr);
    // This ring equals the thigh's last, and both are centred on the leg's joint, which keeps the
    // knee together in the jet. The rings are symmetric, so placing them at cx is enough and no
    // mirroring is needed.
    _mesh.addLoft(leg,
                  {ring(cx, -0.35f, -1.4f, 0.5f, 0.5f, 2.5f), ring(cx, -0.35f, -3.0f, 0.55f, 0.55f, 2.5f),
                   ring(cx, -0.35f, -4.6f, 0.52f, 0.52f, 2.2f)},
                  c.Engine, nullptr, nullptr);
    _mesh.addLoft(leg, {ring(cx, -0.35f, -4.6f, 0.46f, 0.46f, 2.0f), ring(cx, -0.35f, -5.5f, 0.58f, 0.58f, 2.0f)},
                  c.Nozzle, nullptr, &c.Exhaust);
    const float cant = 0.28f;
    // The fin leans outwards by 0.28 per unit of height, 0.56 at its top. Its root at y = 0.1 is
    // sunk into the nacelle.
    auto finPoint = [&](float y, float z) { return SVec3{cx + s * cant * (y - 0.1f), y, z}; };
    _mesh.addPlate(leg, {finPoint(0.1f, -2.4f), finPoint(0.1f, -4.5f), finPoint(2.1f, -5.1f), finPoint(2.1f, -4.3f)},
                   {0.09f, 0, 0}, c.Accent);
  }
}

// Picks the two modes around the frame and eases between them within the bone's window. At frame
// 6, u is 1/3: the walker thigh is 0.46 of the way (about -46 degrees), while the leg has reached
// only about 4 of its 35. Up to frame 3 and after frame 18 both ends are the same pose, so t has
// no effect.
void CCraftBuilder::blendPose(const SBone& b, float frame, SVec3& offset, SVec3& angles) const {
  int from = Jet, to = Jet, transformation = 0;
  float u = 0;
  if (frame <= ModeFrames[Jet]) {
    from = to = Jet;
  } else if (frame <= ModeFrames[Walker]) {
    from = Jet;
    to = Walker;
    transformation = 0;
    u = (frame - ModeFrames[Jet]) / static_cast<float>(ModeFrames[Walker] - ModeFrames[Jet]);
  } else if (frame <= ModeFrames[Robot]) {
    from = Walker;
    to = Robot;
    transformation = 1;
    u = (frame - ModeFrames[Walker]) / static_cast<float>(ModeFrames[Robot] - ModeFrames[Walker]);
  } else {
    from = to = Robot;
  }
  const float* w = b.Window[transformation];
  const float t = smoothStep((u - w[0]) / (w[1] - w[0]));
  offset = lerp(b.Poses[from].Offset, b.Poses[to].Offset, t);
  // Blending angles rather than quaternions fixes the direction of large turns: the nose's -180
  // degrees pass through -90.
  angles = lerp(b.Poses[from].Angles, b.Poses[to].Angles, t);
}

// Gives the joint relative to its parent, in written units. The left thigh at frame 0 is (-1.15,
// -0.35, 2.6) * 2 = (-2.3, -0.7, 5.2). The scale must match the one passed to writeMesh, or the
// pieces drift off their joints.
SVec3 CCraftBuilder::localTranslation(const SBone& b, float frame) const {
  const SVec3 parentJoint = b.Parent < 0 ? SVec3{} : _bones[static_cast<size_t>(b.Parent)].Joint;
  SVec3 offset, angles;
  blendPose(b, frame, offset, angles);
  return (b.Joint - parentJoint + offset) * Scale;
}

SQuat CCraftBuilder::localRotation(const SBone& b, float frame) const {
  SVec3 offset, angles;
  blendPose(b, frame, offset, angles);
  return SQuat::euler(angles);
}

std::vector<uint8_t> CCraftBuilder::buildB3D() const {
  CB3DWriter w;
  w.beginChunk("BB3D");
  w.writeInt(1);
  CMeshBuilder::writeBrush(w, _style.Name);

  w.beginChunk("NODE");
  w.writeString(_style.Name);
  w.writeVec({0, 0, 0});
  w.writeVec({1, 1, 1});
  w.writeQuat({});
  // The mesh is written before the bones because their vertex lists need the offset at which each
  // part starts.
  const std::vector<uint32_t> firstVertex = _mesh.writeMesh(w, Scale);

  w.beginChunk("ANIM");
  w.writeInt(0);
  // Frames 0 to LastFrame are all keyed, which makes LastFrame + 1 of them.
  w.writeInt(LastFrame + 1);
  w.writeFloat(5.0f);
  w.endChunk();

  // Bones, depth first. The file numbers key frames from 1; the library counts from 0.
  auto writeBone = [&](auto&& self, size_t index) -> void {
    const SBone& b = _bones[index];
    w.beginChunk("NODE");
    w.writeString(b.Name);
    // Frame 0 lies before the jet's frame 3, so this rest transform is the bind pose the vertices
    // were modelled in.
    w.writeVec(localTranslation(b, 0));
    w.writeVec({1, 1, 1});
    w.writeQuat(localRotation(b, 0));

    w.beginChunk("BONE");
    // A part's vertices all follow its one bone with full weight, so pieces stay rigid and nothing
    // stretches at the joints.
    for (uint32_t v = 0; v < _mesh.parts()[index].Vertices.size(); ++v) {
      w.writeInt(static_cast<int32_t>(firstVertex[index] + v));
      w.writeFloat(1.0f);
    }
    w.endChunk();

    w.beginChunk("KEYS");
    w.writeInt(1 | 4); // position, rotation
    // Every frame gets a key because the easing and the windows are not linear; interpolation
    // between sparse keys would lose them.
    for (int frame = 0; frame <= LastFrame; ++frame) {
      w.writeInt(frame + 1);
      w.writeVec(localTranslation(b, static_cast<float>(frame)));
      w.writeQuat(localRotation(b, static_cast<float>(frame)));
    }
    w.endChunk();

    // Children are written inside their parent's chunk, which is what makes them inherit its
    // motion.
    for (size_t child = 0; child < _bones.size(); ++child)
      if (_bones[child].Parent == static_cast<int>(index))
        self(self, child);
    w.endChunk();
  };
  for (size_t i = 0; i < _bones.size(); ++i)
    if (_bones[i].Parent < 0)
      writeBone(writeBone, i);

  w.endChunk(); // root NODE
  w.endChunk(); // BB3D
  return w.bytes();
}

} // namespace assetgen
