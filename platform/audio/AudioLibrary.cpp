#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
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
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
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
  // Every clip, the loops first (the menu's music is the first clip the game plays).
  void StartBackground() {
    std::vector<std::string> order = AudioSynth::ClipNames();
    std::stable_partition(order.begin(), order.end(), [](const std::string& n) { return AudioSynth::Loops(n); });
    std::lock_guard<std::mutex> lock(mutex_);
    if (everything_) return;
    everything_ = true;
    queue_.insert(queue_.end(), order.begin(), order.end());
    StartWorkerLocked();
  }
  // One clip, ahead of whatever the worker has queued.
  void Request(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (it->second->clip) return;
    queue_.push_front(name);
    StartWorkerLocked();
  }
  // The clip if it is rendered already (nullptr otherwise), without waiting.
  std::shared_ptr<AudioClip> GetIfReady(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<AudioClip> clip = Peek(*it->second);
    if (clip && chunksAttached_) clip->AttachChunk();
    return clip;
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
  // The worker takes clips from the front of the queue until it is stopped; it sleeps while
  // the queue is empty.
  void StartWorkerLocked() {
    wake_.notify_one();
    if (worker_.joinable()) return;
    worker_ = std::thread([this] {
      for (;;) {
        std::string name;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
          if (stop_) return;
          name = std::move(queue_.front());
          queue_.pop_front();
        }
        Render(*entries_.at(name), name);
      }
    });
  }
  // The clip if it is rendered already, without waiting.
  std::shared_ptr<AudioClip> Peek(Entry& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    return e.clip;
  }

  std::map<std::string, std::unique_ptr<Entry>> entries_;  // fixed after construction
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;  // clips the worker renders next (guarded by mutex_)
  bool everything_ = false;        // every clip has been queued
  bool stop_ = false;
  std::thread worker_;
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

std::shared_ptr<const AudioClip> AudioLibrary::FindIfReady(const std::string& name) { return Lib().GetIfReady(name); }

void AudioLibrary::Request(const std::string& name) { Lib().Request(name); }

bool AudioLibrary::Has(const std::string& name) {
  const auto& names = AudioSynth::ClipNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& AudioLibrary::Names() { return AudioSynth::ClipNames(); }

void AudioLibrary::AttachChunks() { Lib().AttachChunks(); }

void AudioLibrary::ReleaseChunks() { Lib().ReleaseChunks(); }

}  // namespace arena
