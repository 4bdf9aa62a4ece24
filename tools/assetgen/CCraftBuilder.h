#ifndef IVROMEL_TOOLS_ASSETGEN_CCRAFTBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CCRAFTBUILDER_H

#include "CMeshBuilder.h"
#include "SQuat.h"
#include "SVec3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

//! Colours and names that tell one craft of the family from another.
struct SCraftStyle {
  std::string Name;
  std::string LeftBoosterJoint;
  std::string RightBoosterJoint;
  SVec3 Body, Accent, Trim, Glass, Engine, Nozzle, Visor, Exhaust;
  float WingSweep = 1.0f; //!< 1 for the standard planform; larger sweeps the tips further back
};

//! The standard craft and its variant.
SCraftStyle yf19Style();
SCraftStyle yf21Style();

//! Builds a transforming craft as a skinned, animated Blitz3D mesh.
//! The animation holds a jet at frame 3, a walker with its legs down at frame 12 and a
//! standing robot at frame 18 (frame numbers as the 3D library counts them, from 0).
class CCraftBuilder {
public:
  enum EMode { Jet = 0, Walker = 1, Robot = 2 };

  static constexpr int LastFrame = 20;
  static constexpr int ModeFrames[3] = {3, 12, 18};

  explicit CCraftBuilder(const SCraftStyle& style);

  std::vector<uint8_t> buildB3D() const;

private:
  struct SPose {
    SVec3 Offset; //!< added to the bind translation, in the parent's frame
    SVec3 Angles; //!< Euler angles in degrees (x first, then y, then z)
  };
  struct SBone {
    std::string Name;
    int Parent;
    SVec3 Joint;        //!< joint position in the jet (bind) pose, mesh space
    SPose Poses[3];     //!< jet, walker, robot
    float Window[2][2]; //!< part of each transformation (0..1) in which this bone moves
  };

  int addBone(const std::string& name, int parent, const SVec3& joint);
  SBone& bone(int index) { return _bones[static_cast<size_t>(index)]; }

  void buildSkeleton();
  void buildGeometry();

  SVec3 localTranslation(const SBone& b, float frame) const;
  SQuat localRotation(const SBone& b, float frame) const;
  void blendPose(const SBone& b, float frame, SVec3& offset, SVec3& angles) const;

  SCraftStyle _style;
  std::vector<SBone> _bones;
  CMeshBuilder _mesh; //!< one part per bone
};

} // namespace assetgen

#endif
