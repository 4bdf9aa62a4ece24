// Cost of the screen blur on an 800 x 600 window (needs an X display).
//
// A copy frame renders a scene into a screen-sized render target and draws the
// target over the screen (drawFullScreen). Two ways of showing it blurred:
// "in place": applyBlur(target, target) and then the copy, as the options
// screen does once; "to the screen": drawBlurred(target), whose second pass
// draws straight into the frame buffer. BM_BlurToCopyRatio runs the three
// frames in turn, each closed by glFinish, so that load from elsewhere on the
// machine falls on all alike, and reports the median time of each kind and the
// ratios of the medians to the copy's. Besides the game's shaders it measures
// two references through the same post-processor, built from shader files
// written to a temporary folder: a plain 9-fetch Gaussian, and passes of one
// fetch each (what the render-target passes cost whatever the shader).
#include "effects/CPostProcessor.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace {

const char* const plainNineTaps = R"(#version 120
uniform sampler2D RTScene;
uniform float DELTA;
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 sum = texture2D(RTScene, uv) * 0.2270270270;
    sum += (texture2D(RTScene, uv - STEP) + texture2D(RTScene, uv + STEP)) * 0.1945945946;
    sum += (texture2D(RTScene, uv - 2.0 * STEP) + texture2D(RTScene, uv + 2.0 * STEP)) * 0.1216216216;
    sum += (texture2D(RTScene, uv - 3.0 * STEP) + texture2D(RTScene, uv + 3.0 * STEP)) * 0.0540540541;
    sum += (texture2D(RTScene, uv - 4.0 * STEP) + texture2D(RTScene, uv + 4.0 * STEP)) * 0.0162162162;
    gl_FragColor = sum;
}
)";

const char* const oneFetch = R"(#version 120
uniform sampler2D RTScene;
uniform float DELTA;
void main()
{
    gl_FragColor = texture2D(RTScene, gl_TexCoord[0].xy);
}
)";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return bool(out);
}

enum EBlur { GameShaders, PlainNineTaps, OneFetch, BlurCount };
const char* const blurNames[BlurCount] = {"game shaders", "plain 9 fetches", "1 fetch per pass"};

//! The device, one post-processor per blur and the target the scene is drawn into.
class CBlurBench {
public:
  CBlurBench() {
    if (!std::ifstream("shaders/default.vert.glsl").good()) {
      const std::string sourceData = std::string(IVROMEL_SOURCE_DIR) + "/data";
      if (chdir(sourceData.c_str()) != 0)
        return;
    }
    char here[4096];
    if (!getcwd(here, sizeof here))
      return;
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(800, 600);
    params.Bits = 32;
    params.LoggingLevel = ELL_NONE;
    _device = createDeviceEx(params);
    if (!_device)
      return;
    _driver = _device->getVideoDriver();
    _smgr = _device->getSceneManager();
    _target = _driver->addRenderTargetTexture(_driver->getScreenSize(), "bench scene");
    buildScene();

    core::stringc report;
    _ready = _target && setupFrom(here, GameShaders, report) && setupReference(here, PlainNineTaps, plainNineTaps) &&
             setupReference(here, OneFetch, oneFetch);
    if (!_ready)
      std::fprintf(stderr, "blur bench set-up failed: %s\n", report.c_str());
  }

  ~CBlurBench() {
    for (auto& processor : _processors)
      processor.reset();
    if (_device)
      _device->drop();
  }

  bool ready() const { return _ready; }

  enum EShow { Copy, InPlace, ToScreen };

  //! kind 0: three flat rectangles; kind 1: six lit, textured cubes.
  void frame(int kind, EBlur blur, EShow show) {
    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    _driver->setRenderTarget(_target, true, true, video::SColor(255, 20, 30, 60));
    if (kind == 0) {
      _driver->draw2DRectangle(video::SColor(255, 255, 255, 255), core::recti(100, 60, 300, 200));
      _driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::recti(500, 100, 501, 500));
      _driver->draw2DRectangle(video::SColor(255, 0, 0, 255), core::recti(600, 520, 800, 600));
    } else {
      _smgr->drawAll();
    }
    if (show == ToScreen) {
      _processors[blur]->drawBlurred(_target);
    } else {
      if (show == InPlace)
        _processors[blur]->applyBlur(_target, _target);
      _driver->setRenderTarget(nullptr);
      _processors[GameShaders]->drawFullScreen(_target);
    }
    _driver->endScene();
    glFinish();
  }

private:
  bool setupFrom(const char* folder, EBlur blur, core::stringc& report) {
    if (chdir(folder) != 0)
      return false;
    _processors[blur] = std::make_unique<CPostProcessor>();
    const u32 materials = _driver->getMaterialRendererCount();
    return _processors[blur]->setup(_driver, report) && _driver->getMaterialRendererCount() == materials + 2;
  }

  bool setupReference(const char* gameData, EBlur blur, const std::string& shader) {
    char folder[] = "/tmp/ivromel-blur-bench-XXXXXX";
    if (!mkdtemp(folder))
      return false;
    const std::string root = folder;
    const std::string shaders = root + "/shaders";
    std::ifstream vertexIn(std::string(gameData) + "/shaders/default.vert.glsl");
    const std::string vertex((std::istreambuf_iterator<char>(vertexIn)), std::istreambuf_iterator<char>());
    const bool written =
        mkdir(shaders.c_str(), 0700) == 0 && writeFile(shaders + "/default.vert.glsl", vertex) &&
        writeFile(shaders + "/BlurHP.perso.glsl",
                  replaceAll(replaceAll(shader, "DELTA", "hBlurDelta"), "STEP", "vec2(hBlurDelta, 0.0)")) &&
        writeFile(shaders + "/BlurVP.perso.glsl",
                  replaceAll(replaceAll(shader, "DELTA", "vBlurDelta"), "STEP", "vec2(0.0, vBlurDelta)"));
    core::stringc report;
    const bool ok = written && setupFrom(root.c_str(), blur, report);
    for (const char* name : {"/default.vert.glsl", "/BlurHP.perso.glsl", "/BlurVP.perso.glsl"})
      std::remove((shaders + name).c_str());
    rmdir(shaders.c_str());
    rmdir(root.c_str());
    return chdir(gameData) == 0 && ok;
  }

  void buildScene() {
    video::IImage* checker = _driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(64, 64));
    for (u32 y = 0; y < 64; ++y)
      for (u32 x = 0; x < 64; ++x)
        checker->setPixel(x, y,
                          ((x / 8 + y / 8) % 2) ? video::SColor(255, 230, 200, 60) : video::SColor(255, 40, 90, 160));
    video::ITexture* texture = _driver->addTexture("bench checker", checker);
    checker->drop();
    for (int i = 0; i < 6; ++i) {
      scene::ISceneNode* cube =
          _smgr->addCubeSceneNode(10.f, nullptr, -1, core::vector3df((i - 2.5f) * 14.f, 0.f, 40.f + i * 5.f),
                                  core::vector3df(30.f * i, 45.f, 0.f));
      cube->setMaterialTexture(0, texture);
    }
    _smgr->addLightSceneNode(nullptr, core::vector3df(0.f, 40.f, -20.f), video::SColorf(1.f, 1.f, 1.f), 200.f);
    _smgr->setAmbientLight(video::SColorf(0.3f, 0.3f, 0.3f));
    _smgr->addCameraSceneNode(nullptr, core::vector3df(0.f, 10.f, -30.f), core::vector3df(0.f, 0.f, 40.f));
  }

  IrrlichtDevice* _device = nullptr;
  video::IVideoDriver* _driver = nullptr;
  scene::ISceneManager* _smgr = nullptr;
  std::unique_ptr<CPostProcessor> _processors[BlurCount];
  video::ITexture* _target = nullptr;
  bool _ready = false;
};

CBlurBench& bench() {
  static CBlurBench instance;
  return instance;
}

const char* sceneName(int kind) { return kind == 0 ? "flat scene" : "3D scene"; }

void warmUp(CBlurBench& b, int kind, EBlur blur) {
  for (int i = 0; i < 20; ++i)
    for (CBlurBench::EShow show : {CBlurBench::Copy, CBlurBench::InPlace, CBlurBench::ToScreen})
      b.frame(kind, blur, show);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

//! One kind of frame on its own: range(0) the scene, range(1) 0 for the copy
//! frame, else 1 + the blur (in place, then copied).
void BM_Frame(benchmark::State& state) {
  CBlurBench& b = bench();
  if (!b.ready()) {
    state.SkipWithError("no OpenGL device with shaders and render targets");
    return;
  }
  const int kind = static_cast<int>(state.range(0));
  const bool blurred = state.range(1) != 0;
  const EBlur blur = blurred ? static_cast<EBlur>(state.range(1) - 1) : GameShaders;
  warmUp(b, kind, blur);
  for (auto _ : state)
    b.frame(kind, blur, blurred ? CBlurBench::InPlace : CBlurBench::Copy);
  state.SetLabel(std::string(sceneName(kind)) + ", " + (blurred ? blurNames[blur] : "copy only"));
}

//! range(0) the scene, range(1) the blur.
void BM_BlurToCopyRatio(benchmark::State& state) {
  CBlurBench& b = bench();
  if (!b.ready()) {
    state.SkipWithError("no OpenGL device with shaders and render targets");
    return;
  }
  const int kind = static_cast<int>(state.range(0));
  const EBlur blur = static_cast<EBlur>(state.range(1));
  warmUp(b, kind, blur);
  using clock = std::chrono::steady_clock;
  std::vector<double> times[3];
  for (auto _ : state) {
    for (CBlurBench::EShow show : {CBlurBench::Copy, CBlurBench::InPlace, CBlurBench::ToScreen}) {
      const clock::time_point start = clock::now();
      b.frame(kind, blur, show);
      times[show].push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    }
  }
  const double copy = median(times[CBlurBench::Copy]);
  state.counters["copy_ms"] = copy;
  state.counters["in_place_ms"] = median(times[CBlurBench::InPlace]);
  state.counters["to_screen_ms"] = median(times[CBlurBench::ToScreen]);
  state.counters["in_place_ratio"] = median(times[CBlurBench::InPlace]) / copy;
  state.counters["to_screen_ratio"] = median(times[CBlurBench::ToScreen]) / copy;
  state.SetLabel(std::string(sceneName(kind)) + ", " + blurNames[blur]);
}

} // namespace

BENCHMARK(BM_Frame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_BlurToCopyRatio)
    ->ArgsProduct({{0, 1}, {GameShaders, PlainNineTaps, OneFetch}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

BENCHMARK_MAIN();
