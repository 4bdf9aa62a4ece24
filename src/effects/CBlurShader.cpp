/*
 * Feeds the blur shaders their constants each time the driver asks for them.
 */
#include "effects/CBlurShader.h"

#include <IMaterialRendererServices.h>
#include <IVideoDriver.h>

using namespace irr;

void CBlurShader::OnSetConstants(video::IMaterialRendererServices* services, s32 /*userData*/) {
  // Texel steps follow the current target: 800 x 600 gives 1/800 across and 1/600 down.
  const core::dimension2du& size = services->getVideoDriver()->getCurrentRenderTargetSize();
  const f32 layer = 0.f;
  const f32 vDelta = 1.f / static_cast<f32>(size.Height);
  const f32 hDelta = 1.f / static_cast<f32>(size.Width);
  services->setPixelShaderConstant("RTScene", &layer, 1);
  services->setPixelShaderConstant("vBlurDelta", &vDelta, 1);
  services->setPixelShaderConstant("hBlurDelta", &hDelta, 1);
}

CBlurShader::~CBlurShader() = default;
