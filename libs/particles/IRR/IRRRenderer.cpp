/*
 * Turns queued groups of particles into world-space vertices and hands these to the Irrlicht
 * driver. Queuing a group stores only a pointer to it and its context; at draw time the waiting
 * groups are filled into batches, each with one material and primitive type, and the batches are
 * submitted. While a draw is under way, growing a batch past a limit submits early, so making and
 * submitting vertices interleave. Helpers for the fills lay out scratch rows over runs of
 * neighbouring pool slots and compute life ratios and colours in one pass. The scratch memory is
 * kept per thread and reused from call to call.
 */
#include "particles/IRR/IRRRenderer.h"

#include "particles/IRR/IRRRenderQueue.h"
#include "particles/Wide.h"

#include <irrList.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <array>
#include <utility>

namespace SPK {
namespace IRR {

namespace {

// 16383 quads use 65532 vertices, so the highest index, 65531, fits in 16 bits.
const unsigned MAX_QUADS_PER_DRAW = 65536 / 4 - 1;
//! Vertices a batch gathers, while it is being drawn, before they go to the
//! driver: few enough to be still in the cache when the driver takes them.
const size_t STREAMED_VERTICES = 4096;
//! Points per draw: the driver copies a draw's vertices, and on llvmpipe copies
//! of a few thousand cost less per vertex than one large one.
const unsigned POINTS_PER_DRAW = 4096;

//! Two triangles per quad, for as many quads as one 16-bit draw can hold.
const irr::u16* quadIndices() {
  // Built on the first call and unchanged afterwards, so the returned pointer stays good and every
  // draw can share the list.
  static const std::vector<irr::u16> indices = [] {
    std::vector<irr::u16> list(MAX_QUADS_PER_DRAW * 6);
    for (unsigned q = 0; q < MAX_QUADS_PER_DRAW; ++q) {
      // Quad 2 has base 8 and gets 8, 9, 10 and 8, 10, 11: the two triangles share the diagonal
      // from corner 0 to corner 2. Fills must therefore write the four corners in order around the
      // quad.
      const irr::u16 base = static_cast<irr::u16>(q * 4);
      irr::u16* at = &list[q * 6];
      at[0] = base;
      at[1] = static_cast<irr::u16>(base + 1);
      at[2] = static_cast<irr::u16>(base + 2);
      at[3] = base;
      at[4] = static_cast<irr::u16>(base + 2);
      at[5] = static_cast<irr::u16>(base + 3);
    }
    return list;
  }();
  return indices.data();
}

// The life ratio of n particles, and their colours from four lines (see
// GroupPool::SLine), each component times 255, rounded (a half added, then
// truncated) and clamped to 0..255, in one pass. PerParticle tells which
// components (red, green, blue, alpha from bit 0 on) have a per-particle part:
// the others' is zero, and adding it would change no value.
#define SPK_COLOUR_PARAMETERS                                                                                          \
  const float *__restrict age, const float *__restrict life, float *__restrict ratio, const float *__restrict rf,      \
      const float *__restrict rt, const float *__restrict gf, const float *__restrict gt, const float *__restrict bf,  \
      const float *__restrict bt, const float *__restrict af, const float *__restrict at, float r0, float r1,          \
      float g0, float g1, float b0, float b1, float a0, float a1, irr::u32 *__restrict out, unsigned n

// A macro, so that the same loop is compiled inside functions with different target attributes.
// The upper clamp comes before the conversion to int, which keeps large values in its range. A
// component of 0.5 gives 127.5 + 0.5 = 128; with alpha 1, red 0.5 and no green or blue the packed
// colour is 0xFF800000. Life is used as a divisor without a check.
#define SPK_COLOUR_BODY                                                                                                \
  auto byte = [](float v) {                                                                                            \
    const float x = v * 255.0f + 0.5f;                                                                                 \
    const int b = static_cast<int>(x < 255.0f ? x : 255.0f);                                                           \
    return static_cast<irr::u32>(b > 0 ? b : 0);                                                                       \
  };                                                                                                                   \
  for (unsigned i = 0; i < n; ++i) {                                                                                   \
    const float r = age[i] / life[i];                                                                                  \
    ratio[i] = r;                                                                                                      \
    float red = r0 + r1 * r, green = g0 + g1 * r, blue = b0 + b1 * r, alpha = a0 + a1 * r;                             \
    if constexpr ((PerParticle & 1) != 0)                                                                              \
      red = red + (rf[i] + (rt[i] - rf[i]) * r);                                                                       \
    if constexpr ((PerParticle & 2) != 0)                                                                              \
      green = green + (gf[i] + (gt[i] - gf[i]) * r);                                                                   \
    if constexpr ((PerParticle & 4) != 0)                                                                              \
      blue = blue + (bf[i] + (bt[i] - bf[i]) * r);                                                                     \
    if constexpr ((PerParticle & 8) != 0)                                                                              \
      alpha = alpha + (af[i] + (at[i] - af[i]) * r);                                                                   \
    out[i] = (byte(alpha) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue);                                \
  }

template <unsigned PerParticle> void ratiosAndColoursSse(SPK_COLOUR_PARAMETERS) { SPK_COLOUR_BODY }

using ColourPass = void (*)(SPK_COLOUR_PARAMETERS);

// The masks run from 0 to 15 in order, so a pass's place in the table is its PerParticle mask.
template <unsigned... Masks> constexpr std::array<ColourPass, 16> ssePasses(std::integer_sequence<unsigned, Masks...>) {
  return {&ratiosAndColoursSse<Masks>...};
}

#if defined(__x86_64__) && defined(__GNUC__)
// Holds AVX2 instructions, so it may run only where the processor has them; colourPass reaches it
// only when useWideLoops agrees.
template <unsigned PerParticle> __attribute__((target("avx2"))) void ratiosAndColoursAvx2(SPK_COLOUR_PARAMETERS) {
  SPK_COLOUR_BODY
}

template <unsigned... Masks>
constexpr std::array<ColourPass, 16> avx2Passes(std::integer_sequence<unsigned, Masks...>) {
  return {&ratiosAndColoursAvx2<Masks>...};
}

const std::array<ColourPass, 16> wideColourPasses = avx2Passes(std::make_integer_sequence<unsigned, 16>());
const std::array<ColourPass, 16> narrowColourPasses = ssePasses(std::make_integer_sequence<unsigned, 16>());

// The mask indexes the table unchecked and must lie in 0..15.
inline ColourPass colourPass(unsigned perParticle) {
  return useWideLoops() ? wideColourPasses[perParticle] : narrowColourPasses[perParticle];
}
#else
const std::array<ColourPass, 16> narrowColourPasses = ssePasses(std::make_integer_sequence<unsigned, 16>());

inline ColourPass colourPass(unsigned perParticle) { return narrowColourPasses[perParticle]; }
#endif

#undef SPK_COLOUR_BODY
#undef SPK_COLOUR_PARAMETERS

// Places n points in the world. The pointers are declared __restrict, so the output rows must not
// overlap the input rows or each other.
SPK_WIDE void transformAll(const SWorld& world, const float* __restrict px, const float* __restrict py,
                           const float* __restrict pz, SRows3 out, unsigned n) {
  const float xx = world.X.X, xy = world.X.Y, xz = world.X.Z, yx = world.Y.X, yy = world.Y.Y, yz = world.Y.Z;
  const float zx = world.Z.X, zy = world.Z.Y, zz = world.Z.Z, tx = world.T.X, ty = world.T.Y, tz = world.T.Z;
  float* __restrict cx = out.X;
  float* __restrict cy = out.Y;
  float* __restrict cz = out.Z;
  for (unsigned i = 0; i < n; ++i) {
    // X, Y and Z of the world are the images of the three axes and T is the shift: each output is
    // the sum of the axes weighted by the point's coordinates, plus T.
    cx[i] = xx * px[i] + yx * py[i] + zx * pz[i] + tx;
    cy[i] = xy * px[i] + yy * py[i] + zy * pz[i] + ty;
    cz[i] = xz * px[i] + yz * py[i] + zz * pz[i] + tz;
  }
}

} // namespace

// Each row of out needs room for all the group's particles.
void IRRRenderer::worldPositions(const SWorld& world, const Group& group, SRows3 out) {
  transformAll(world, group.getPositionsX(), group.getPositionsY(), group.getPositionsZ(), out, group.getNbParticles());
}

void IRRRenderer::transformRows(const SWorld& world, const float* px, const float* py, const float* pz, SRows3 out,
                                unsigned n) {
  transformAll(world, px, py, pz, out, n);
}

// One count for all renderers, raised in submit. The render queue compares two readings of it to
// decide when to flush.
size_t IRRRenderer::_verticesHandedOver = 0;

// Copies the settings only. Queued groups, batches and the cached material stay with the original,
// so a copy does not draw the original's particles a second time.
IRRRenderer::IRRRenderer(const IRRRenderer& other)
    : Renderer(other), _device(other._device), _texture(other._texture), _texturingMode(other._texturingMode) {}

// The render queue holds plain pointers; without this it would later draw through a destroyed
// renderer.
IRRRenderer::~IRRRenderer() { IRRRenderQueue::get().remove(this); }

// Lends rows of floats and colours from a store shared by all renderers on this thread. The
// pointers and contents hold only until the next call, which may hand out the same memory or move
// it. Nothing is cleared, so a caller must write a value before reading it.
IRRRenderer::SScratch IRRRenderer::scratch(unsigned rows, size_t length, unsigned colourRows) {
  struct SStore {
    std::vector<float> Values;
    std::vector<irr::u32> Colours;
  };
  static thread_local SStore store;
  // Rows start on 32 bytes past the vector's own alignment.
  const size_t stride = (length + 7) & ~static_cast<size_t>(7);
  // The store only grows. A length of 13 gives a stride of 16, so four rows take 64 floats.
  if (store.Values.size() < rows * stride)
    store.Values.resize(rows * stride);
  if (store.Colours.size() < colourRows * stride)
    store.Colours.resize(colourRows * stride);
  return SScratch{store.Values.data(), store.Colours.data(), stride};
}

// Groups the queued particles into stretches of a pool that can be computed in one go. On return,
// runs holds the stretches, at[q] is where the values of queued group q begin in a scratch row,
// and the result is the row length to ask scratch for.
size_t IRRRenderer::gatherRuns(const SQueued* queued, size_t count, std::vector<SRun>& runs, std::vector<size_t>& at) {
  // The queued groups by slot, pool by pool (a renderer rarely draws more than
  // one pool): their runs then come in the order of the slots.
  struct SPoolQueue {
    const GroupPool* Pool;
    std::vector<int> BySlot;
  };
  // Entries outlive the call to keep their memory. Only the first used ones belong to this call;
  // those beyond are stale and get reassigned before use.
  static thread_local std::vector<SPoolQueue> pools;
  static thread_local std::vector<size_t> twice;
  size_t used = 0;
  twice.clear();
  for (size_t q = 0; q < count; ++q) {
    const Group& group = *queued[q].Source;
    const GroupPool* pool = &group.getPool();
    size_t p = 0;
    while (p < used && pools[p].Pool != pool)
      ++p;
    if (p == used) {
      if (pools.size() == used)
        pools.emplace_back();
      pools[p].Pool = pool;
      pools[p].BySlot.assign(pool->getNbSlots(), -1);
      ++used;
    }
    // With a stride of 100, a group at pool position 300 sits in slot 3. The entry holds the index
    // of the queued group in that slot, or -1.
    int& entry = pools[p].BySlot[group.getPoolPosition() / pool->getStride()];
    if (entry >= 0)
      twice.push_back(q); // the same group queued again: it shares the first one's values
    else
      entry = static_cast<int>(q);
  }

  // A run takes in the next group of its pool and model when few values lie
  // between them (the stale end of a slot, slots not drawn): passes then cost
  // less than one more run would.
  const size_t gapAllowed = 64;
  // Callers pass vectors they keep between calls, so both are reset here.
  runs.clear();
  at.assign(count, 0);
  size_t total = 0;
  for (size_t p = 0; p < used; ++p) {
    const std::vector<int>& bySlot = pools[p].BySlot;
    const unsigned stride = pools[p].Pool->getStride();
    SRun* run = nullptr;
    size_t end = 0;
    for (size_t slot = 0; slot < bySlot.size(); ++slot) {
      if (bySlot[slot] < 0)
        continue;
      const size_t q = static_cast<size_t>(bySlot[slot]);
      const Group* group = queued[q].Source;
      const size_t position = slot * stride;
      // With a stride of 100, 60 particles in slot 0 and 20 in slot 1, position 100 is within 60 +
      // 64, so one run of length 120 covers both and the second group's values start at 100. With
      // only 30 particles in slot 0, 100 exceeds 94 and a new run starts; the first takes 32
      // values after rounding up, so the second begins at scratch place 32.
      if (!run || run->Sample->getModel() != group->getModel() || position > end + gapAllowed) {
        if (run)
          total += (run->Length + 7) & ~7u;
        runs.push_back(SRun{group, position, 0, total});
        // Fetched again after each push, since growing the vector may move its elements.
        run = &runs.back();
      }
      end = position + group->getNbParticles();
      // The length spans any gap as well: values are computed there too, but no group's at points
      // to them.
      run->Length = static_cast<unsigned>(end - run->Position);
      at[q] = run->Scratch + (position - run->Position);
    }
    // Inside the loop a run is counted when the next one starts, so the pool's last run is still
    // to be added.
    if (run)
      total += (run->Length + 7) & ~7u;
  }
  // Done last because slots are visited in pool order, so the first entry's place is known only
  // once all runs are laid out.
  for (size_t q : twice) {
    const Group& group = *queued[q].Source;
    size_t p = 0;
    while (pools[p].Pool != &group.getPool())
      ++p;
    at[q] = at[static_cast<size_t>(pools[p].BySlot[group.getPoolPosition() / pools[p].Pool->getStride()])];
  }
  return total;
}

void IRRRenderer::computeRatiosAndColors(const SRun& run, size_t from, unsigned n, SChunk& chunk, irr::u32* colours) {
  // Serves as the row for components without a per-particle part; its address, not its contents,
  // is what marks them as such below.
  static const float zeros[CHUNK] = {};
  const GroupPool& pool = run.Sample->getPool();
  const Model* model = run.Sample->getModel();
  const size_t position = run.Position + from;
  const ModelParam params[4] = {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
  float* rows[4] = {chunk.Red, chunk.Green, chunk.Blue, chunk.Alpha};
  GroupPool::SLine lines[4];
  bool graphs = false;
  // lineOf stands before the || so that it is called for all four components; the other way round,
  // the first graph would leave later lines unset.
  for (int c = 0; c < 4; ++c)
    graphs = !pool.lineOf(model, params[c], position, zeros, lines[c]) || graphs;
  if (graphs) {
    // Interpolated components need the ratios first; their values then serve as lines.
    pool.computeLifeRatios(position, n, chunk.Ratio);
    for (int c = 0; c < 4; ++c)
      if (!pool.lineOf(model, params[c], position, zeros, lines[c])) {
        pool.computeParam(model, params[c], position, chunk.Ratio, rows[c], n);
        // With both ends on the same row, the pass computes row + (row - row) * ratio, which gives
        // back the interpolated value whatever the ratio.
        lines[c] = GroupPool::SLine{0.0f, 0.0f, rows[c], rows[c]};
      }
  }
  const GroupPool::SLine& r = lines[0];
  const GroupPool::SLine& g = lines[1];
  const GroupPool::SLine& b = lines[2];
  const GroupPool::SLine& a = lines[3];
  unsigned perParticle = 0;
  // Red and alpha with per-particle parts give 1 + 8 = 9. A row that merely contains zeros still
  // sets its bit, as addresses are compared.
  for (int c = 0; c < 4; ++c)
    perParticle |= (lines[c].From != zeros || lines[c].To != zeros) ? 1u << c : 0u;
  colourPass(perParticle)(pool.at(SChannelLayout::AGE, position), pool.at(SChannelLayout::LIFE, position), chunk.Ratio,
                          r.From, r.To, g.From, g.To, b.From, b.To, a.From, a.To, r.Start, r.Slope, g.Start, g.Slope,
                          b.Start, b.Slope, a.Start, a.Slope, colours, n);
}

irr::video::SMaterial IRRRenderer::getMaterial() const {
  using namespace irr::video;
  SMaterial material;
  material.Lighting = false;
  material.BackfaceCulling = false;
  material.FogEnable = false;
  material.ZWriteEnable = isRenderingHintEnabled(DEPTH_WRITE);
  material.setTexture(0, _texturingMode == TEXTURE_2D ? _texture : nullptr);
  // Clamped so that filtering at the texture's border does not blend in the opposite edge.
  material.TextureLayer[0].TextureWrapU = ETC_CLAMP_TO_EDGE;
  material.TextureLayer[0].TextureWrapV = ETC_CLAMP_TO_EDGE;
  // Without a texture, alpha comes from the vertex colour alone.
  const irr::u32 alphaSource = EAS_VERTEX_COLOR | (material.getTexture(0) ? EAS_TEXTURE : 0);
  switch (getBlending()) {
  case BLENDING_ADD:
    material.MaterialType = EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam = pack_textureBlendFunc(EBF_SRC_ALPHA, EBF_ONE, EMFN_MODULATE_1X, alphaSource);
    break;
  case BLENDING_ALPHA:
    material.MaterialType = EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam =
        pack_textureBlendFunc(EBF_SRC_ALPHA, EBF_ONE_MINUS_SRC_ALPHA, EMFN_MODULATE_1X, alphaSource);
    break;
  default:
    if (isRenderingHintEnabled(ALPHA_TEST)) {
      material.MaterialType = EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
      material.MaterialTypeParam = getAlphaTestThreshold();
    } else {
      material.MaterialType = EMT_SOLID;
    }
    break;
  }
  return material;
}

// Rebuilds the material only when something it depends on has changed. Any new setting read by
// getMaterial must also go into the key, or changes to it would go unnoticed. The reference is to
// the cached material, which a later call may overwrite.
const irr::video::SMaterial& IRRRenderer::materialFor(const SRenderContext& context) const {
  const SMaterialKey key{getBlending(),
                         isRenderingHintEnabled(DEPTH_WRITE),
                         isRenderingHintEnabled(ALPHA_TEST),
                         context.SoftwareDriver,
                         getAlphaTestThreshold(),
                         _texture,
                         _texturingMode};
  if (!_materialMade || !(key == _materialKey)) {
    _material = getMaterial();
    // For a software driver both blending modes end up with the alpha channel material, so
    // additive particles are blended by alpha there.
    if (context.SoftwareDriver && getBlending() != BLENDING_NONE)
      _material.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    _materialKey = key;
    _materialMade = true;
  }
  return _material;
}

// Returns the batch at index, creating it if needed. The reference lasts until a call with a
// higher index resizes the list.
IRRRenderer::SBatch& IRRRenderer::batch(size_t index, const irr::video::SMaterial& material,
                                        irr::scene::E_PRIMITIVE_TYPE primitive, float thickness) const {
  if (_batches.size() <= index)
    _batches.resize(index + 1);
  SBatch& b = _batches[index];
  // Material and primitive are taken only while the batch is empty, since one draw uses one
  // material for all its vertices; groups added later share what the first one set.
  if (b.Used == 0) {
    b.Material = material;
    b.Material.Thickness = thickness > 0.0f ? thickness : material.Thickness;
    b.Primitive = primitive;
    b.Thickness = thickness;
  }
  return b;
}

// Reserves count vertices at the end of the batch and returns where they start. They count as used
// at once, so the caller must fill them all, and the pointer lasts only until the batch is next
// extended. For quads count must be a multiple of 4, which keeps corners lined up with their
// texture coordinates.
irr::video::S3DVertex* IRRRenderer::extend(SBatch& b, size_t count) const {
  // With 4000 vertices used, asking for 200 more passes 4096, so all batches are submitted and
  // this one starts again from 0. A single request above the limit is not split.
  if (_drawingTo && b.Used > 0 && b.Used + count > STREAMED_VERTICES)
    submit(_drawingTo);
  const size_t needed = b.Used + count;
  if (b.Vertices.size() < needed) {
    // Quads keep their corners' texture coordinates unless a fill writes its own.
    const irr::core::vector2df corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    size_t v = b.Vertices.size();
    b.Vertices.resize(std::max(needed, b.Vertices.size() * 2));
    for (; v < b.Vertices.size(); ++v) {
      // The x of the normal has to be 0: the quad writers store four floats at a position, and the
      // fourth, a 0, falls on it.
      b.Vertices[v].Normal.set(0.0f, 0.0f, -1.0f);
      b.Vertices[v].TCoords = corners[v & 3];
    }
  }
  irr::video::S3DVertex* room = b.Vertices.data() + b.Used;
  b.Used = needed;
  return room;
}

// True for groups still waiting as well as for vertices already made but not submitted.
bool IRRRenderer::hasQueued() const {
  if (!_queued.empty())
    return true;
  for (const SBatch& b : _batches)
    if (b.Used > 0)
      return true;
  return false;
}

// Fills the waiting groups first, so the count covers them. Outside a draw _drawingTo is null, so
// nothing goes to the driver here.
size_t IRRRenderer::getQueuedVertices(irr::scene::E_PRIMITIVE_TYPE primitive) const {
  prepare();
  size_t total = 0;
  for (const SBatch& b : _batches)
    if (b.Primitive == primitive)
      total += b.Used;
  return total;
}

// Memory is kept, along with the normals set when the vertices were created.
void IRRRenderer::clearBatches() const {
  for (SBatch& b : _batches)
    b.Used = 0;
}

// Fills one group on its own and gives back its vertices, batch after batch, leaving the counts of
// the batches as they were. The result lies in a per-thread buffer that the next call overwrites.
const irr::video::S3DVertex* IRRRenderer::fillVertices(const Group& group, const SRenderContext& context) const {
  static thread_local std::vector<irr::video::S3DVertex> filled;
  std::vector<size_t> before;
  for (const SBatch& b : _batches)
    before.push_back(b.Used);
  fill(group, context);
  filled.clear();
  for (size_t i = 0; i < _batches.size(); ++i) {
    SBatch& b = _batches[i];
    // A batch that went from 8 to 12 vertices yields the last 4 and returns to 8; a batch the fill
    // created starts from 0.
    const size_t from = i < before.size() ? before[i] : 0;
    filled.insert(filled.end(), b.Vertices.begin() + static_cast<std::ptrdiff_t>(from),
                  b.Vertices.begin() + static_cast<std::ptrdiff_t>(b.Used));
    b.Used = from;
  }
  return filled.data();
}

// Keeps the group's address, so the group must live until it is drawn or passed to forget.
void IRRRenderer::queue(const Group& group, const SRenderContext& context) const {
  if (!group.hasParticles())
    return;
  // Read before the push, after which hasQueued would be true; it keeps the renderer from being
  // listed again for each further group.
  const bool first = !hasQueued();
  _queued.push_back(SQueued{&group, context});
  if (first)
    IRRRenderQueue::get().add(this, context.Driver);
}

// Drops every waiting entry of the group. Vertices already made from it stay in their batches.
void IRRRenderer::forget(const Group& group) const {
  if (!_queued.empty())
    _queued.erase(std::remove_if(_queued.begin(), _queued.end(),
                                 [&group](const SQueued& queued) { return queued.Source == &group; }),
                  _queued.end());
}

// Fills one group at a time, in queue order. A renderer whose fill calls fillQueued, as the quad
// renderer's does, must override this, or the two would call each other without end.
void IRRRenderer::fillQueued(const SQueued* queued, size_t count) const {
  for (size_t i = 0; i < count; ++i)
    fill(*queued[i].Source, queued[i].Context);
}

void IRRRenderer::prepare() const {
  if (_queued.empty())
    return;
  // Taken out first: a fill may not queue more, but the list is the renderer's.
  std::vector<SQueued> queued;
  queued.swap(_queued);
  fillQueued(queued.data(), queued.size());
  queued.clear();
  // Swapped back only if nothing was queued in the meantime, so that new entries are not lost.
  if (_queued.empty())
    _queued.swap(queued); // keeps the capacity
}

// Draws at once instead of waiting for the render queue. Groups queued earlier on this renderer
// are drawn along with this one.
void IRRRenderer::render(const Group& group, const SRenderContext& context) const {
  if (!context.Driver)
    return;
  queue(group, context);
  // Vertices are already in world space, so the driver must not transform them again.
  context.Driver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
  draw(context.Driver);
}

void IRRRenderer::draw(irr::video::IVideoDriver* driver) const {
  IRRRenderQueue::get().remove(this);
  // Without a driver the waiting groups are used up and their vertices dropped, leaving the
  // renderer empty.
  if (!driver) {
    prepare();
    clearBatches();
    return;
  }
  // The vertices go to the driver as they are made, a few thousand at a time.
  _drawingTo = driver;
  prepare();
  // Reset so that a later prepare outside a draw gathers vertices instead of submitting them;
  // whatever is left in the batches goes out in the next step.
  _drawingTo = nullptr;
  submit(driver);
}

void IRRRenderer::submit(irr::video::IVideoDriver* driver) const {
  for (SBatch& b : _batches) {
    if (b.Used == 0)
      continue;
    driver->setMaterial(b.Material);
    const irr::video::S3DVertex* vertices = b.Vertices.data();
    const unsigned count = static_cast<unsigned>(b.Used);
    _verticesHandedOver += count;
    if (b.Primitive == irr::scene::EPT_TRIANGLES) {
      const irr::u16* indices = quadIndices();
      const unsigned quads = count / 4;
      // 20000 quads go out as 16383 and then 3617. The same indices serve each part because the
      // vertex pointer moves on instead.
      for (unsigned first = 0; first < quads; first += MAX_QUADS_PER_DRAW) {
        const unsigned n = std::min(MAX_QUADS_PER_DRAW, quads - first);
        driver->drawVertexPrimitiveList(vertices + static_cast<size_t>(first) * 4, n * 4, indices, n * 2,
                                        irr::video::EVT_STANDARD, irr::scene::EPT_TRIANGLES, irr::video::EIT_16BIT);
      }
    } else {
      // 10000 vertices are drawn as 4096, 4096 and 1808. The primitive count equals the vertex
      // count, which suits points, one vertex each.
      for (unsigned first = 0; first < count; first += POINTS_PER_DRAW) {
        const unsigned n = std::min(POINTS_PER_DRAW, count - first);
        driver->drawVertexPrimitiveList(vertices + first, n, nullptr, n, irr::video::EVT_STANDARD, b.Primitive,
                                        irr::video::EIT_32BIT);
      }
    }
    // An empty batch may take a new material and primitive the next time it is asked for.
    b.Used = 0;
  }
}

} // namespace IRR
} // namespace SPK
