#ifndef IVROMEL_PARTICLES_GROUPPOOL_H
#define IVROMEL_PARTICLES_GROUPPOOL_H

#include "particles/Types.h"

#include <cstddef>
#include <memory>
#include <queue>
#include <vector>

namespace SPK {

class Model;

//! Which channels of a group hold what (see Group): the motion and the life
//! first, then per parameter its first and second channel, or -1.
struct SChannelLayout {
  enum EChannel { PX, PY, PZ, VX, VY, VZ, AGE, LIFE, FIRST_PARAM_CHANNEL };

  int ParamFirst[NB_PARAMS];
  int ParamSecond[NB_PARAMS];
  unsigned NbChannels = FIRST_PARAM_CHANNEL;

  //! The channels a group of this model needs.
  static SChannelLayout of(const Model* model);
};

//! The particles of many groups of one layout and capacity (a group and all
//! the copies made from it), one array per channel for all of them, every
//! group in a slot of its own. A pass over the groups of consecutive slots then
//! runs over one stretch of each channel; the part of a slot past its group's
//! live particles holds stale but finite values, so that such a pass may read
//! it. A slot is a whole number of eight floats, and slots are given lowest
//! first, which keeps the used ones together.
class GroupPool {
public:
  GroupPool(unsigned capacity, const SChannelLayout& layout);

  unsigned getCapacity() const { return _capacity; }
  //! Floats from one slot to the next.
  unsigned getStride() const { return _stride; }
  const SChannelLayout& getLayout() const { return _layout; }
  size_t getNbSlots() const { return _slots; }
  size_t getNbUsedSlots() const { return _slots - _free.size(); }

  //! A free slot (the lowest), the pool growing when none is left; pointers
  //! into the channels are then no longer valid.
  unsigned acquire();
  void release(unsigned slot);

  //! Particle position (slot times stride plus index) in a channel.
  float* at(unsigned channel, size_t position) { return _data.get() + channel * _channelSize + position; }
  const float* at(unsigned channel, size_t position) const { return _data.get() + channel * _channelSize + position; }
  static size_t positionOf(unsigned slot, unsigned stride) { return static_cast<size_t>(slot) * stride; }

  //! Age over life time of the n particles from position on.
  void computeLifeRatios(size_t position, unsigned n, float* out) const;
  //! A parameter of the n particles from position on, of the model their groups
  //! were made with, given their life ratios.
  void computeParam(const Model* model, ModelParam param, size_t position, const float* ratios, float* out,
                    unsigned n) const;

  //! A parameter as a line over the life ratio r: Start + Slope r + From[i] +
  //! (To[i] - From[i]) r, the per-particle part given from a position on.
  struct SLine {
    float Start, Slope;
    const float* From;
    const float* To;
  };
  //! The line of a parameter that is not interpolated (with zeros, at least
  //! n of them, for the per-particle part of one that has none); false for an
  //! interpolated one. The result equals computeParam's.
  bool lineOf(const Model* model, ModelParam param, size_t position, const float* zeros, SLine& line) const;

private:
  void grow();

  unsigned _capacity;
  unsigned _stride;
  SChannelLayout _layout;
  size_t _slots = 0;
  size_t _channelSize = 0;
  //! Floats in pages of their own: large ones in huge pages where the system
  //! gives them, so that a pass over many slots of many channels does not
  //! miss the address cache at every slot.
  struct SFree {
    void operator()(float* data) const;
  };
  using Floats = std::unique_ptr<float[], SFree>;
  static Floats allocate(size_t n);

  Floats _data;
  std::priority_queue<unsigned, std::vector<unsigned>, std::greater<unsigned>> _free;
};

} // namespace SPK

#endif
