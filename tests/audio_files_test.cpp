// Sound files on a folder that does not answer (a hung network home, a slow FUSE folder):
// the game's calls return while the folder keeps them waiting, each file is opened once,
// and ending the program does not wait for a read that never returns.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/mci_errors.h"
#include "platform/audio/sdl_multimedia.h"
#include "support/audio_fixtures.h"

#ifdef RIMBELO_HAVE_FUSE3
#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#endif

namespace {

using namespace audiotest;
constexpr std::uint64_t kRate = SdlAudioWorker::kSampleRate;

#ifdef RIMBELO_HAVE_FUSE3

// A folder of files held in memory, mounted through FUSE in this process. While it is held
// every look-up, open and read waits unanswered, as on a network home whose server has
// gone quiet; release() answers them all and lets the next ones through.
class HeldFolder {
public:
  HeldFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rimbelo-held-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    mountPoint_ = pattern;
    char name[] = "rimbelo-held-folder";
    char* argv[] = {name};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    fuse_lowlevel_ops ops{};
    ops.lookup = &HeldFolder::lookup;
    ops.getattr = &HeldFolder::getattr;
    ops.open = &HeldFolder::open;
    ops.read = &HeldFolder::read;
    session_ = fuse_session_new(&args, &ops, sizeof ops, this);
    fuse_opt_free_args(&args);  // the session may have copied the arguments to add its own
    if (session_ && fuse_session_mount(session_, mountPoint_.c_str()) == 0) {
      mounted_ = true;
      loop_ = std::thread([this] { serve(); });
    }
  }
  ~HeldFolder() {
    release();
    if (mounted_) {
      // The loop ends before the folder is unmounted, so that its device is not closed
      // under the loop's read.
      stop_.store(true);
      loop_.join();
      fuse_session_unmount(session_);
    }
    if (session_) fuse_session_destroy(session_);
    if (!mountPoint_.empty()) rmdir(mountPoint_.c_str());
  }
  bool mounted() const { return mounted_; }

  std::string add(const std::string& name, std::vector<std::uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back({name, std::move(bytes), 0});
    return mountPoint_ + "/" + name;
  }
  int opens(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const File& f : files_)
      if (f.name == name) return f.opens;
    return -1;
  }
  int waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(pending_.size());
  }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void release() {
    std::vector<std::function<void()>> answers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
      answers.swap(pending_);
    }
    for (auto& answer : answers) answer();
  }

private:
  struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
    int opens;
  };

  // Answers requests until told to stop, looking every 20 ms whether it should.
  void serve() {
    fuse_buf buffer{};
    const int fd = fuse_session_fd(session_);
    while (!stop_.load() && !fuse_session_exited(session_)) {
      pollfd ready{fd, POLLIN, 0};
      const int n = poll(&ready, 1, 20);
      if (n < 0 && errno != EINTR) break;
      if (n <= 0) continue;
      const int got = fuse_session_receive_buf(session_, &buffer);
      if (got == -EINTR || got == -EAGAIN) continue;
      if (got <= 0) break;
      fuse_session_process_buf(session_, &buffer);
    }
    free(buffer.mem);
  }

  static HeldFolder& of(fuse_req_t req) { return *static_cast<HeldFolder*>(fuse_req_userdata(req)); }

  // Answers now, or when the folder is released.
  void answer(std::function<void()> reply) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (held_) {
        pending_.push_back(std::move(reply));
        return;
      }
    }
    reply();
  }

  struct stat attributes(fuse_ino_t ino) {
    struct stat st {};
    st.st_ino = ino;
    if (ino == FUSE_ROOT_ID) {
      st.st_mode = S_IFDIR | 0755;
      st.st_nlink = 2;
    } else {
      std::lock_guard<std::mutex> lock(mutex_);
      st.st_mode = S_IFREG | 0644;
      st.st_nlink = 1;
      st.st_size = static_cast<off_t>(files_[ino - 2].bytes.size());
    }
    return st;
  }

  static void lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
    HeldFolder& folder = of(req);
    fuse_ino_t ino = 0;
    {
      std::lock_guard<std::mutex> lock(folder.mutex_);
      for (std::size_t i = 0; i < folder.files_.size(); ++i)
        if (parent == FUSE_ROOT_ID && folder.files_[i].name == name) ino = i + 2;
    }
    folder.answer([req, ino, &folder] {
      if (ino == 0) {
        fuse_reply_err(req, ENOENT);
        return;
      }
      fuse_entry_param entry{};
      entry.ino = ino;
      entry.attr = folder.attributes(ino);
      fuse_reply_entry(req, &entry);  // no timeouts: every look-up comes here
    });
  }
  static void getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
    HeldFolder& folder = of(req);
    if (ino == FUSE_ROOT_ID) {
      const struct stat st = folder.attributes(ino);
      fuse_reply_attr(req, &st, 0);
      return;
    }
    folder.answer([req, ino, &folder] {
      const struct stat st = folder.attributes(ino);
      fuse_reply_attr(req, &st, 0);
    });
  }
  static void open(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
    HeldFolder& folder = of(req);
    fuse_file_info info = *fi;
    folder.answer([req, ino, info, &folder]() mutable {
      {
        std::lock_guard<std::mutex> lock(folder.mutex_);
        ++folder.files_[ino - 2].opens;
      }
      info.direct_io = 1;  // every read comes here
      fuse_reply_open(req, &info);
    });
  }
  static void read(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off, fuse_file_info*) {
    HeldFolder& folder = of(req);
    folder.answer([req, ino, size, off, &folder] {
      std::vector<std::uint8_t> chunk;
      {
        std::lock_guard<std::mutex> lock(folder.mutex_);
        const auto& bytes = folder.files_[ino - 2].bytes;
        const std::size_t from = std::min(bytes.size(), static_cast<std::size_t>(off));
        const std::size_t to = std::min(bytes.size(), from + size);
        chunk.assign(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
      }
      fuse_reply_buf(req, reinterpret_cast<const char*>(chunk.data()), chunk.size());
    });
  }

  std::string mountPoint_;
  fuse_session* session_ = nullptr;
  bool mounted_ = false;
  std::thread loop_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  bool held_ = false;
  std::vector<File> files_;
  std::vector<std::function<void()>> pending_;
};

// Runs the calls on a thread of their own, as the window's thread would make them, while
// the folder is held; true when they all returned before it was released (within a
// generous wait). The folder is released either way, and the calls finished.
bool returnWhileHeld(HeldFolder& folder, const std::function<void()>& calls) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  folder.hold();
  std::thread window([&] {
    calls();
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    cv.notify_all();
  });
  bool returned;
  {
    std::unique_lock<std::mutex> lock(mutex);
    returned = cv.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
  }
  folder.release();
  window.join();
  return returned;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#define MOUNT_OR_SKIP(folder) \
  if (!(folder).mounted()) GTEST_SKIP() << "FUSE cannot mount a folder here (no /dev/fuse, or not allowed)"

std::string openCommand(const std::string& file) { return "open \"" + file + "\" alias bgm"; }

TEST(SoundFilesOnAHeldFolderTest, NoCallWaitsForTheFolderAndEachFileIsOpenedOnce) {
  HeldFolder held;
  MOUNT_OR_SKIP(held);
  ScratchFolder scratch;
  const std::string tune = held.add("tune.wav", fileBytes(writeToneWave(scratch, "tune.wav", 0.3)));
  const std::string tone = held.add("tone.wav", fileBytes(writeToneWave(scratch, "tone.wav", 0.1)));
  OutputMeter meter;
  Warnings warnings;
  SdlMultimedia mm{{meter.tap(), warnings.sink()}};
  mm.warmUp();
  ASSERT_TRUE(mm.waitUntilWarm(kPatience));
  ASSERT_EQ(mm.audioState(), SdlMultimedia::AudioState::Ready);

  // Every command the game sends, and an effect, while nothing on the folder answers.
  const bool returned = returnWhileHeld(held, [&] {
    EXPECT_EQ(mm.mciSendString(openCommand(tune), nullptr, 0), mci::kOk);
    EXPECT_EQ(status(mm), "stopped");  // opening, not played yet
    EXPECT_EQ(mm.mciSendString("play bgm", nullptr, 0), mci::kOk);
    EXPECT_EQ(status(mm), "playing");
    mm.sndPlaySound(tone, Multimedia::kSndAsync);
    EXPECT_TRUE(waitFor([&] { return held.waiting() > 0; }));  // the audio thread is kept waiting
  });
  EXPECT_TRUE(returned) << "a call waited for the held folder";

  // Answered, the tune is read and plays to its end, the effect sounds, and nothing was
  // opened twice.
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_GT(meter.loudFrames(), kRate / 5);
  const std::uint64_t heard = meter.loudFrames();
  ASSERT_EQ(mm.mciSendString("play bgm from 0", nullptr, 0), mci::kOk);
  mm.sndPlaySound(tone, Multimedia::kSndSync);
  EXPECT_TRUE(waitFor([&] { return status(mm) == "stopped"; }));
  EXPECT_GT(meter.loudFrames(), heard + kRate / 5);
  EXPECT_EQ(held.opens("tune.wav"), 1);
  EXPECT_EQ(held.opens("tone.wav"), 1);
  EXPECT_TRUE(warnings.all().empty());
}

TEST(SoundFilesOnAHeldFolderTest, EndingDoesNotWaitForAReadThatNeverReturns) {
  HeldFolder held;
  MOUNT_OR_SKIP(held);
  ScratchFolder scratch;
  const std::string tune = held.add("tune.mid", tuneBytes({0}, 288));
  Warnings warnings;
  auto mm = std::make_unique<SdlMultimedia>(SdlMultimedia::Options{{}, warnings.sink()});
  mm->warmUp();
  ASSERT_TRUE(mm->waitUntilWarm(kPatience));
  const bool returned = returnWhileHeld(held, [&] {
    mm->mciSendString(openCommand(tune), nullptr, 0);
    mm->mciSendString("play bgm", nullptr, 0);
    EXPECT_TRUE(waitFor([&] { return held.waiting() > 0; }));  // the read has begun
    mm->mciSendString("stop bgm", nullptr, 0);
    mm->mciSendString("close bgm", nullptr, 0);
    mm.reset();  // the end of the program
  });
  EXPECT_TRUE(returned) << "ending waited for the held folder";
  // The audio thread left behind finishes once the read returns.
  EXPECT_TRUE(waitFor([] { return SdlAudioWorker::running() == 0; }, std::chrono::seconds(60)));
}

#else

TEST(SoundFilesOnAHeldFolderTest, NeedsFuse) { GTEST_SKIP() << "built without libfuse3"; }

#endif

}  // namespace
