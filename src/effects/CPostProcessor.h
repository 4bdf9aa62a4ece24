#ifndef IVROMEL_EFFECTS_CPOSTPROCESSOR_H
#define IVROMEL_EFFECTS_CPOSTPROCESSOR_H

#include "effects/CScreenQuadPerso.h"

#include <EShaderTypes.h>
#include <IVideoDriver.h>

#include <string>

class CBlurShader;

//! Screen effects: a two-pass separable blur between textures and drawing a
//! texture over the whole screen. Usable once setup has succeeded.
class CPostProcessor {
public:
  CPostProcessor();
  ~CPostProcessor();
  CPostProcessor(const CPostProcessor&) = delete;
  CPostProcessor& operator=(const CPostProcessor&) = delete;

  //! Checks the driver's features and the blur shaders' files, makes the
  //! render targets, and appends what it found to report. False when the
  //! driver cannot run the effects or a blur's files are missing or damaged;
  //! drawFullScreen works without them. The blur materials are built by the
  //! first blur: compiling them is left off the way to the first frame.
  bool setup(irr::video::IVideoDriver* driver, irr::core::stringc& report);

  //! Blurs source into target (they may be the same texture) through
  //! "TempRTT0". The target stays the active render target. Does nothing
  //! without both blur materials; the first call builds them (a shader that
  //! does not compile is reported at Error then, once).
  void applyBlur(irr::video::ITexture* source, irr::video::ITexture* target);

  //! Blurs source as applyBlur does, the first pass into "TempRTT0" and the
  //! second straight onto the screen: one full-screen pass less than applyBlur
  //! followed by drawFullScreen, for a blur shown once. The frame buffer stays
  //! the render target. Does nothing without both blur materials.
  void drawBlurred(irr::video::ITexture* source);

  //! Draws the screen-sized top-left part of texture over the whole screen.
  void drawFullScreen(irr::video::ITexture* texture);

  //! The shader compile targets that setup chose for the driver.
  irr::video::E_VERTEX_SHADER_TYPE getVertexShaderType() const { return _vertexShaderType; }
  irr::video::E_PIXEL_SHADER_TYPE getPixelShaderType() const { return _pixelShaderType; }

private:
  //! A blur material: not built yet (its files checked), built, or not buildable.
  enum class EBlurState { Unbuilt, Built, Failed };

  //! Builds the blur materials the first time a blur needs them; true when both are there.
  bool blursReady();
  //! A blur material from the vertex program and a pixel program read by setup; -1 (logged) when it does not build.
  irr::s32 buildBlur(const char* pixelFile, const std::string& pixelProgram);
  //! The first pass, source into "TempRTT0", which stays the render target.
  void horizontalPass(irr::video::ITexture* source);
  //! The second pass, "TempRTT0" into the current render target.
  void verticalPass();

  irr::video::E_VERTEX_SHADER_TYPE _vertexShaderType;
  irr::video::E_PIXEL_SHADER_TYPE _pixelShaderType;
  irr::video::ITexture* _screenTarget;
  irr::video::ITexture* _tempTarget;
  CBlurShader* _blurCallback;
  irr::s32 _horizontalBlur;
  irr::s32 _verticalBlur;
  EBlurState _blurs;
  //! The programs' texts from setup to the first blur.
  std::string _vertexProgram;
  std::string _horizontalProgram;
  std::string _verticalProgram;
  CScreenQuadPerso _quad;
  irr::video::IVideoDriver* _driver;
};

#endif
