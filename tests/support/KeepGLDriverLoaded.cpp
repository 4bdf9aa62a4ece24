// Sanitizer builds only. Mesa unloads its OpenGL driver when a test closes
// its last window. What the driver keeps for the life of the process (a few
// hundred bytes of its start-up) then looks leaked to the leak checker, which
// cannot even name it, its module being gone. Opened once more here and never
// closed, the driver stays loaded and its memory stays its own.
#include <dlfcn.h>

namespace {

const bool driverKept = dlopen(IVROMEL_MESA_SOFTWARE_DRIVER, RTLD_LAZY | RTLD_NODELETE) != nullptr;

} // namespace
