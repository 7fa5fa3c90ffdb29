#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "platform/audio/AudioSynth.h"

namespace arena {

namespace {

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

// One clip: synthesised once, by whichever thread asks first (the main thread on first use,
// or the background worker that renders the rest after start-up).
struct Entry {
  std::once_flag rendered;
  std::shared_ptr<AudioClip> clip;
};

class Library {
 public:
  Library() {
    for (const std::string& name : AudioSynth::ClipNames()) entries_[name] = std::make_unique<Entry>();
  }
  ~Library() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }

  // Only the main thread calls these (chunks belong to the mixer).
  std::shared_ptr<AudioClip> Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<AudioClip> clip = Render(*it->second, name);
    if (chunksAttached_) clip->AttachChunk();
    return clip;
  }
  void StartBackground() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] {
      // The menu's loop first: it is the first clip the game plays.
      std::vector<std::string> order = AudioSynth::ClipNames();
      std::stable_partition(order.begin(), order.end(), [](const std::string& n) { return AudioSynth::Loops(n); });
      for (const std::string& name : order) {
        if (stop_) return;
        Render(*entries_.at(name), name);
      }
    });
  }
  void RenderAll() {
    for (auto& [name, entry] : entries_) Render(*entry, name);
  }
  void AttachChunks() {
    chunksAttached_ = true;
    for (auto& [name, entry] : entries_)
      if (std::shared_ptr<AudioClip> clip = Peek(*entry)) clip->AttachChunk();
  }
  void ReleaseChunks() {
    chunksAttached_ = false;
    for (auto& [name, entry] : entries_)
      if (std::shared_ptr<AudioClip> clip = Peek(*entry)) clip->ReleaseChunk();
  }

 private:
  std::shared_ptr<AudioClip> Render(Entry& e, const std::string& name) {
    std::call_once(e.rendered, [&] {
      auto clip = std::make_shared<AudioClip>(name, ToPcm(AudioSynth::Render(name)), AudioSynth::Loops(name));
      std::lock_guard<std::mutex> lock(mutex_);
      e.clip = std::move(clip);
    });
    std::lock_guard<std::mutex> lock(mutex_);
    return e.clip;
  }
  // The clip if it is rendered already, without waiting.
  std::shared_ptr<AudioClip> Peek(Entry& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    return e.clip;
  }

  std::map<std::string, std::unique_ptr<Entry>> entries_;  // fixed after construction
  std::mutex mutex_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  bool chunksAttached_ = false;  // main thread only
};

Library& Lib() {
  static Library library;
  return library;
}

}  // namespace

void AudioLibrary::Load() { Lib().StartBackground(); }

void AudioLibrary::LoadNow() { Lib().RenderAll(); }

std::shared_ptr<const AudioClip> AudioLibrary::Find(const std::string& name) { return Lib().Get(name); }

const std::vector<std::string>& AudioLibrary::Names() { return AudioSynth::ClipNames(); }

void AudioLibrary::AttachChunks() { Lib().AttachChunks(); }

void AudioLibrary::ReleaseChunks() { Lib().ReleaseChunks(); }

}  // namespace arena
