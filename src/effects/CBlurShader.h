#ifndef IVROMEL_EFFECTS_CBLURSHADER_H
#define IVROMEL_EFFECTS_CBLURSHADER_H

#include <IMaterialRendererServices.h>
#include <IShaderConstantSetCallBack.h>

//! Gives the blur pixel shaders their source layer ("RTScene") and the size of
//! one texel of the render target being drawn ("hBlurDelta", "vBlurDelta").
class CBlurShader : public irr::video::IShaderConstantSetCallBack {
public:
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;
  ~CBlurShader() override;
};

#endif
