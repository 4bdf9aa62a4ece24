#ifndef IVROMEL_ENTITIES_EWALKYRIEMODE_H
#define IVROMEL_ENTITIES_EWALKYRIEMODE_H

//! The shapes of the transforming craft.
enum EWalkyrieMode : int { EWM_MODE_0 = 0, EWM_MODE_1 = 1, EWM_MODE_2 = 2 };

#endif
