/*
 * Stores the particles of several groups in one block, channel after channel, each channel divided
 * into slots of _stride floats. A group acquires a slot, addresses it by channel and position, and
 * releases it at the end; when no slot is free, grow() moves everything to a larger block, so
 * pointers into the pool must be fetched again after acquire(). The rest turns the channels into
 * life ratios and parameter values, following the layout worked out from the model when the pool
 * was made.
 */
#include "particles/GroupPool.h"

#include "particles/Model.h"
#include "particles/Wide.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace SPK {

namespace {

SPK_WIDE void divideAxis(const float* __restrict a, const float* __restrict b, float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = a[i] / b[i];
}

SPK_WIDE void lerpAxis(const float* __restrict start, const float* __restrict end, const float* __restrict ratio,
                       float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = start[i] + (end[i] - start[i]) * ratio[i];
}

// Takes the difference instead of the end, so the caller subtracts once for all particles.
SPK_WIDE void lerpAxis(float start, float delta, const float* __restrict ratio, float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = start + delta * ratio[i];
}

} // namespace

void GroupPool::SFree::operator()(float* data) const { std::free(data); }

GroupPool::Floats GroupPool::allocate(size_t n) {
  // At least one float is requested, so that an empty pool still gets a block of its own.
  const size_t bytes = std::max<size_t>(n, 1) * sizeof(float);
  const size_t huge = size_t(2) << 20;
  void* data = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= huge) {
    // Rounded up to whole 2 MiB pages, 3 MiB becoming 4, so that huge pages can back the entire
    // block. The advice is only a hint, so its result is ignored, and it comes before the fill
    // below first touches the memory.
    const size_t rounded = (bytes + huge - 1) & ~(huge - 1);
    if (posix_memalign(&data, huge, rounded) == 0)
      madvise(data, rounded, MADV_HUGEPAGE);
    else
      data = nullptr;
  }
#endif
  // Also the way out when the large aligned request failed.
  if (!data && posix_memalign(&data, 64, bytes) != 0)
    throw std::bad_alloc();
  std::fill_n(static_cast<float*>(data), n, 0.0f);
  return Floats(static_cast<float*>(data));
}

SChannelLayout SChannelLayout::of(const Model* model) {
  SChannelLayout layout;
  unsigned next = FIRST_PARAM_CHANNEL;
  for (unsigned p = 0; p < NB_PARAMS; ++p) {
    const ModelParam param = static_cast<ModelParam>(p);
    layout.ParamFirst[p] = layout.ParamSecond[p] = -1;
    if (!model || !model->isEnabled(param))
      continue;
    if (model->isInterpolated(param)) {
      // Entries may get their ranges after the group is made: always keep a seed.
      layout.ParamFirst[p] = static_cast<int>(next++);
    } else if (model->isRandom(param)) {
      // A random parameter draws one value per particle, or a start and an end if it is also
      // mutable. One that is not random gets no channel and keeps -1, which sends readers to the
      // model's own values.
      layout.ParamFirst[p] = static_cast<int>(next++);
      if (model->isMutable(param))
        layout.ParamSecond[p] = static_cast<int>(next++);
    }
  }
  layout.NbChannels = next;
  return layout;
}

// A capacity of 13 gives a stride of 16 and a capacity of 0 gives 8. Loops over whole eights can
// thus run past the live particles without touching the next slot.
GroupPool::GroupPool(unsigned capacity, const SChannelLayout& layout)
    : _capacity(capacity), _stride(std::max(8u, (capacity + 7u) & ~7u)), _layout(layout) {}

unsigned GroupPool::acquire() {
  if (_free.empty())
    grow();
  const unsigned slot = _free.top();
  _free.pop();
  return slot;
}

// The values stay in the slot, so its next owner must write a particle before counting it as live.
void GroupPool::release(unsigned slot) { _free.push(slot); }

void GroupPool::grow() {
  // Slots go 0, 1, 2, 4 and so on, so repeated copying stays cheap on average.
  const size_t slots = std::max<size_t>(1, _slots * 2);
  // Channels a whole number of pages apart would fall in the same cache sets
  // (and look alike to the processor's store forwarding): each is moved by 96 bytes.
  const size_t channelSize = slots * _stride + 24;
  Floats data = allocate(channelSize * _layout.NbChannels);
  for (unsigned c = 0; c < _layout.NbChannels; ++c) {
    // The new block is filled with the old _slots and _channelSize still in place, since the old
    // channels are found through them. Slot numbers keep their meaning; only addresses change.
    float* to = data.get() + c * channelSize;
    const size_t used = _slots * _stride;
    if (used > 0)
      std::copy_n(_data.get() + c * _channelSize, used, to);
    // Life times of 1 where nothing lived yet keep the ratios of a pass finite.
    if (c == SChannelLayout::LIFE)
      std::fill(to + used, to + channelSize, 1.0f);
  }
  _data.swap(data);
  for (size_t s = _slots; s < slots; ++s)
    _free.push(static_cast<unsigned>(s));
  _slots = slots;
  _channelSize = channelSize;
}

void GroupPool::computeLifeRatios(size_t position, unsigned n, float* out) const {
  divideAxis(at(SChannelLayout::AGE, position), at(SChannelLayout::LIFE, position), out, n);
}

// The cases come in the same order as in Group::getParamValue and must stay in step with it, or
// single and bulk reads would differ.
void GroupPool::computeParam(const Model* model, ModelParam param, size_t position, const float* ratios, float* out,
                             unsigned n) const {
  if (!model || static_cast<unsigned>(param) >= NB_PARAMS || !model->isEnabled(param)) {
    std::fill_n(out, n, Model::getDefaultValue(param));
    return;
  }
  const int first = _layout.ParamFirst[param];
  const int second = _layout.ParamSecond[param];
  if (model->isInterpolated(param)) {
    const Interpolator* graph = model->getInterpolator(param);
    if (graph->isEmpty()) {
      std::fill_n(out, n, Model::getDefaultValue(param));
      return;
    }
    graph->interpolateAll(ratios, at(static_cast<unsigned>(first), position), out, n);
    return;
  }
  if (model->isMutable(param)) {
    if (second >= 0) {
      lerpAxis(at(static_cast<unsigned>(first), position), at(static_cast<unsigned>(second), position), ratios, out, n);
    } else {
      const float start = model->getParamValue(param, 0);
      lerpAxis(start, model->getParamValue(param, 1) - start, ratios, out, n);
    }
    return;
  }
  if (first >= 0)
    std::copy_n(at(static_cast<unsigned>(first), position), n, out);
  else
    std::fill_n(out, n, model->getParamValue(param, 0));
}

} // namespace SPK

namespace SPK {

// Fills either Start and Slope or the arrays From and To, leaving the other pair at zero. Returns
// false for interpolated parameters, which no single line describes. The line keeps the pointer
// zeros, so that array must outlive it.
bool GroupPool::lineOf(const Model* model, ModelParam param, size_t position, const float* zeros, SLine& line) const {
  line = SLine{0.0f, 0.0f, zeros, zeros};
  if (!model || static_cast<unsigned>(param) >= NB_PARAMS || !model->isEnabled(param)) {
    line.Start = Model::getDefaultValue(param);
    return true;
  }
  if (model->isInterpolated(param))
    return false;
  const int first = _layout.ParamFirst[param];
  const int second = _layout.ParamSecond[param];
  if (model->isMutable(param) && second >= 0) {
    line.From = at(static_cast<unsigned>(first), position);
    line.To = at(static_cast<unsigned>(second), position);
  } else if (model->isMutable(param)) {
    line.Start = model->getParamValue(param, 0);
    line.Slope = model->getParamValue(param, 1) - line.Start;
  } else if (first >= 0) {
    // The drawn value does not change with age, so both ends are the same array.
    line.From = line.To = at(static_cast<unsigned>(first), position);
  } else {
    line.Start = model->getParamValue(param, 0);
  }
  return true;
}

} // namespace SPK
