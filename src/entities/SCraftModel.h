#ifndef IVROMEL_ENTITIES_SCRAFTMODEL_H
#define IVROMEL_ENTITIES_SCRAFTMODEL_H

#include <irrTypes.h>

//! A craft's model: the joints its boosters hang on and the mesh file.
struct SCraftModel {
  const irr::c8* LeftBooster;
  const irr::c8* RightBooster;
  const irr::c8* MeshPath;
};

const irr::u32 CraftModelCount = 2;

//! The known craft models; the player's craft is the first.
extern const SCraftModel craftModels[CraftModelCount];

//! The name of each craft model as the player reads it ("YF-19", "YF-21").
extern const char* const craftModelNames[CraftModelCount];

#endif
