/*
 * Defines two constant tables matched by index, so both must keep the same order.
 */
#include "entities/SCraftModel.h"

const SCraftModel craftModels[CraftModelCount] = {
    {"booster_left", "booster_right", "models/animated/yf19.b3d"},
    {"Bone.047", "booster_right", "models/animated/yf21.b3d"},
};

const char* const craftModelNames[CraftModelCount] = {"YF-19", "YF-21"};
