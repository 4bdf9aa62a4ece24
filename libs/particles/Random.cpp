#include "particles/Random.h"

namespace SPK {

unsigned int randomSeed = 1;

} // namespace SPK
