/*
 * Switches a rendering hint by setting or clearing its bits in the mask, leaving the others
 * untouched.
 */
#include "particles/Renderer.h"

namespace SPK {

void Renderer::enableRenderingHint(RenderingHint hint, bool enable) {
  if (enable)
    _hints |= hint;
  else
    _hints &= ~hint;
}

} // namespace SPK
