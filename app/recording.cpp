/*
 * Records a window play as lines in a replay file, and answers the game from such a file when the
 * play is run again. While recording, wrappers around the device, audio, settings and store pass
 * calls to the inner objects and hand the answers worth keeping to a Recording, which writes them
 * as entries in the order they came. Writer buffers those lines and a frame's end puts them on
 * disk. In a replay, a ReplayCursor walks the entries in the same order and matching wrappers take
 * their answers from it, so both halves must agree on kinds, call names and fields. The first
 * mismatch is kept as the divergence, and from then on the wrappers answer without the recording.
 */
#include "app/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <streambuf>
#include <system_error>

#include "app/startup.h"
#include "backends/common/paths.h"
#include "backends/common/report.h"

namespace zv::app {

namespace {

using Kind = ReplayEntry::Kind;
constexpr const char* kReplaySuffix = ".replay";

// The suffix is 7 characters long, so a file called just ".replay" does not count. This test keeps
// the pruning in newReplayFile away from whatever else lies in the directory.
bool isReplay(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.size() > 7 && name.ends_with(kReplaySuffix);
}

// What `number` means depends on the kind: the time step for Frame, the frame total for End, the
// run of unchanged answers for Voices and Unsaved, 1 or 0 for a monkey's Command, and for Outside
// whether the line was traced inside a call.
ReplayEntry entryOf(Kind kind, double number = 0, bool inFrame = false) {
    ReplayEntry e;
    e.kind = kind;
    e.number = number;
    e.inFrame = inFrame;
    return e;
}

ReplayEntry deviceAnswer(const char* call) {
    ReplayEntry e;
    e.kind = Kind::Device;
    e.name = call;
    return e;
}

}  // namespace

// Chooses the name and makes room for it, but leaves creating the file to Writer. The path comes
// back empty, with the reason in `why`, when the directory cannot be made. Trouble while pruning
// old replays is put in `ec` and does not stop the new one.
std::filesystem::path newReplayFile(const std::filesystem::path& dir, std::string* why) {
    if (!paths::makeDirectories(dir, why)) return {};
    // Named by the time they began, so that the oldest sort first.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC does not jump back when daylight saving ends, which local time would, and the fields
    // have a fixed width, so sorting the names as text sorts them by time. The process id tells
    // apart two plays begun in the same second.
    gmtime_r(&now, &utc);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::filesystem::path path =
        dir / (std::string(stamp) + "-" + std::to_string(getpid()) + kReplaySuffix);

    std::vector<std::filesystem::path> old;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && isReplay(entry.path())) old.push_back(entry.path());
    std::sort(old.begin(), old.end());
    // One place is left for the file about to be written. If kKeptReplays were 10 and 12 replays
    // were there, room would be 9, the loop would remove the entries 0, 1 and 2, and 9 would stay
    // beside the new one.
    const std::size_t room = kKeptReplays - 1;
    for (std::size_t i = 0; i + room < old.size(); ++i) std::filesystem::remove(old[i], ec);
    return path;
}

// Returns null, after a report, when there is no directory or the file refuses its first lines;
// the caller then has a play without a recording. A path given in the options is used as it is,
// and no old replays are pruned for it.
std::unique_ptr<Recording> recordWindowPlay(const RunOptions& options, Startup& startup) {
    std::string why;
    std::filesystem::path path = options.record
                                     ? std::filesystem::path(*options.record)
                                     : newReplayFile(paths::dataDirectory() / "replays", &why);
    if (path.empty()) {
        backend::report("this play is not recorded: " + why);
        return nullptr;
    }
    ReplayStart start;
    start.window = true;
    start.seed = options.seed;
    start.adsReady = options.adsReady;
    start.autoplay = options.autoplay;
    start.bot = options.bot;
    auto recording = std::make_unique<Recording>(path, start, startup.trace());
    // The stored values are written before ok() is asked, so the test below covers the whole
    // opening of the file and not just its creation.
    recording->startWith(startup.storedValues());
    if (!recording->ok()) {
        backend::report("this play is not recorded: cannot write " + path.string() + " (" +
                        recording->failure() + ")");
        return nullptr;
    }
    // The recording was built with the trace as it stood before, so the tee passes text on to that
    // one and not to itself. The tee stream belongs to the recording and is valid only as long as
    // it lives.
    if (std::ostream* tee = recording->trace()) startup.routeTrace(tee);
    return recording;
}

// The recording's file, written a frame at a time, with a digest now and then. A write the
// disk refuses (full, or failing) ends it: the file is cut back to its last whole line and,
// where the disk leaves room, a last line says why, so that its replay names the cut for what
// it was rather than as a crash.
class Recording::Writer {
  public:
    // O_TRUNC empties a file already at this path. When the open fails, failure_ is set, and since
    // ok() is just an empty failure_, later lines, digests and flushes do nothing with the bad
    // descriptor.
    explicit Writer(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
        if (fd_ < 0) failure_ = std::strerror(errno);
    }
    ~Writer() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // Each line goes into the running digest as well as the buffer. Digest lines go through add()
    // alone, so a digest covers the lines before it but not earlier digests; a reader has to leave
    // them out in the same way.
    void line(std::string_view text) {
        if (!ok()) return;
        digest_.add(text);
        add(text);
    }
    void digest() {
        if (ok()) add(digestLine(digest_));
    }

    // Writes the whole buffer, going on after short writes and interrupted calls. It returns false
    // on the failure and on each later call, as failure_ is never cleared.
    bool flush() {
        std::size_t done = 0;
        while (ok() && done < buffer_.size()) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The bytes that did get out must be counted before cutShort looks for the last
                // whole line. With 1000 bytes on disk and lines ending at 1100, 1200 and 1300, a
                // write that stops after 250 gives 1250, and the cut goes to 1200.
                onDisk_ += off_t(done);
                cutShort(n < 0 ? errno : ENOSPC);
                return false;
            }
            done += std::size_t(n);
        }
        onDisk_ += off_t(done);
        // Clearing the buffer and advancing onDisk_ belong together: add() works out line ends on
        // the footing that the buffer begins where the file stops.
        buffer_.clear();
        // The line ends a cut may go back to: those of the last few blocks.
        while (ends_.size() > 1 && ends_[1] < onDisk_ - kKeptBack) ends_.pop_front();
        return ok();
    }

  private:
    // How far back line ends are remembered. Trimming drops the front only while the second one is
    // also older than this, so one end from before the limit stays and a search anywhere inside
    // the window still finds a line to cut at.
    static constexpr off_t kKeptBack = 64 << 10;

    void add(std::string_view text) {
        buffer_.append(text);
        buffer_ += '\n';
        // Counts the newline, so the offset is where the next line begins: with 100 bytes on disk
        // and an empty buffer, "abc" ends at 104. Ends are added in rising order, before their
        // bytes have reached the disk.
        ends_.push_back(onDisk_ + off_t(buffer_.size()));
    }

    // The last whole line's end at or before `at`, when it is still known.
    std::optional<off_t> lineEndBefore(off_t at) const {
        // The ends rise, so the last one that fits is the nearest. The result stays empty if even
        // the first one kept lies beyond `at`.
        std::optional<off_t> end;
        for (off_t e : ends_)
            if (e <= at) end = e;
        return end;
    }

    // Setting failure_ makes ok() false, which stops all later writing, so the closing line has to
    // be put in the file here, past the buffer.
    void cutShort(int error) {
        failure_ = error == ENOSPC || error == EDQUOT
                       ? std::string("the disk is full")
                       : std::string("cannot write (") + std::strerror(error) + ")";
        buffer_.clear();
        // Only a file can be cut back; a device keeps what it took.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        const std::string last = cutLine(failure_) + "\n";
        // True means there is nothing further to try: the closing line went in whole, or the file
        // could not be truncated. False means the line did not fit and its partial bytes were cut
        // off again, so the caller may go further back and try once more.
        auto endWith = [&](off_t at) {
            if (::ftruncate(fd_, at) != 0) return true;
            if (::pwrite(fd_, last.data(), last.size(), at) == ssize_t(last.size())) return true;
            return ::ftruncate(fd_, at) != 0;  // whole lines, without the last
        };
        // A full disk may take the line once the half-written one is gone; else the file gives
        // back its last block, with the few frames in it, to say why it stops.
        const std::optional<off_t> whole = lineEndBefore(onDisk_);
        if (!whole || endWith(*whole) || *whole == 0) return;
        // Finds the start of the block holding the last byte. For a whole length of 10000 and
        // blocks of 4096, 9999 / 4096 * 4096 is 8192, and the cut goes to the last line end at or
        // before that. The 1 taken off matters at an exact boundary: 8192 must give 4096, or no
        // block would be given back.
        const off_t block = st.st_blksize > 0 ? off_t(st.st_blksize) : 4096;
        if (const std::optional<off_t> room = lineEndBefore((*whole - 1) / block * block))
            endWith(*room);
    }

    int fd_;
    std::string failure_;
    ReplayDigest digest_;
    std::string buffer_;  // lines not yet written
    off_t onDisk_ = 0;    // bytes the file holds
    // File offsets just past each line's newline, rising, including lines still in buffer_.
    std::deque<off_t> ends_;
};

// Passes the trace on to its file; lines written while the outside speaks are kept too.
class Recording::Tee final : public std::streambuf {
  public:
    Tee(std::ostream& out, Recording& recording) : out_(out), recording_(recording) {}

  protected:
    // No put area is ever set, so single characters arrive here at once and take the same path as
    // longer text.
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = char(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // The text goes on whether or not it is recorded. Only what is written while the window
        // speaks or lines are being held is split up below, so the game's own trace stays out of
        // the file.
        out_.write(s, n);
        if (recording_.speaking_ > 0 || recording_.held_) {
            for (std::streamsize i = 0; i < n; ++i) {
                if (s[i] != '\n') {
                    // An unfinished line waits in line_ for its newline, which may come in a later
                    // call.
                    line_ += s[i];
                    continue;
                }
                recording_.traced(std::move(line_));
                // A string that was moved from has no promised content, so it is emptied before
                // the next line is gathered.
                line_.clear();
            }
        }
        return out_ ? n : 0;
    }
    int sync() override { return out_.flush() ? 0 : -1; }

  private:
    std::ostream& out_;
    Recording& recording_;
    std::string line_;
};

// Each call goes through Recording::ask with two functions: one makes the inner call, the other
// turns its answer into an entry. The short names given here are what ReplayDevice asks for, so a
// name changed on one side must change on the other. Arguments such as a URL or a delay are not
// recorded, so a replay checks the order of these calls but not what they were given.
class Recording::Device final : public engine::DeviceServices {
  public:
    Device(engine::DeviceServices& inner, Recording& r) : inner_(inner), r_(r) {}

    std::string graphicsVersion() override {
        return text("gpu", [&] { return inner_.graphicsVersion(); });
    }
    std::string model() override {
        return text("model", [&] { return inner_.model(); });
    }
    std::string operatingSystem() override {
        return text("os", [&] { return inner_.operatingSystem(); });
    }
    std::string languages() override {
        return text("lang", [&] { return inner_.languages(); });
    }
    LocalDateTime now() override {
        return r_.ask([&] { return inner_.now(); },
                      [](const LocalDateTime& when, ReplayEntry& e) {
                          e = deviceAnswer("now");
                          e.when = when;
                      });
    }
    void openURL(std::string_view url) override {
        done("url", [&] { inner_.openURL(url); });
    }
    void share(std::string_view subject, std::string_view text) override {
        done("share", [&] { inner_.share(subject, text); });
    }
    void vibrate(std::int64_t milliseconds) override {
        done("vibrate", [&] { inner_.vibrate(milliseconds); });
    }
    void vibrateStandard() override {
        done("standard", [&] { inner_.vibrateStandard(); });
    }
    bool probe(std::string_view url, double timeoutSeconds) override {
        return r_.ask([&] { return inner_.probe(url, timeoutSeconds); },
                      [](bool reachable, ReplayEntry& e) {
                          e = deviceAnswer("probe");
                          // Yes and no are kept as 1 and 0, and the replay reads anything but 0 as
                          // yes.
                          e.number = reachable;
                      });
    }
    void cancelNotifications() override {
        done("cancel", [&] { inner_.cancelNotifications(); });
    }
    int scheduleNotification(double delaySeconds, std::string_view title, std::string_view message,
                             Color iconColor, int icon) override {
        return r_.ask(
            [&] {
                return inner_.scheduleNotification(delaySeconds, title, message, iconColor, icon);
            },
            [](int id, ReplayEntry& e) {
                e = deviceAnswer("notify");
                e.number = id;
            });
    }
    bool remindersAllowed() override {
        return r_.ask([&] { return inner_.remindersAllowed(); },
                      [](bool allowed, ReplayEntry& e) {
                          e = deviceAnswer("reminders");
                          e.number = allowed;
                      });
    }
    void allowReminders(bool allowed) override {
        done("allow", [&] { inner_.allowReminders(allowed); });
    }
    void quit() override {
        done("quit", [&] { inner_.quit(); });
    }

  private:
    template <class Call>
    std::string text(const char* name, Call call) {
        return r_.ask(call, [name](const std::string& answer, ReplayEntry& e) {
            e = deviceAnswer(name);
            e.text = answer;
        });
    }
    template <class Call>
    void done(const char* name, Call call) {
        r_.ask(
            [&] {
                call();
                // The inner call returns nothing, so a dummy answer stands in for it and the entry
                // holds just the name.
                return 0;
            },
            [name](int, ReplayEntry& e) { e = deviceAnswer(name); });
    }

    engine::DeviceServices& inner_;
    Recording& r_;
};

// The device the game plays on, passed every call; a recording and a replay each take over
// only the voice counts it reports.
class AudioPassThrough : public engine::AudioDevice {
  public:
    explicit AudioPassThrough(engine::AudioDevice& inner) : inner_(inner) {}

    void play(std::uint32_t source, ClipId clip, bool loop, float volume, float pitch) override {
        inner_.play(source, clip, loop, volume, pitch);
    }
    void stop(std::uint32_t source) override { inner_.stop(source); }
    void release(std::uint32_t source) override { inner_.release(source); }
    void setVolume(std::uint32_t source, float volume) override {
        inner_.setVolume(source, volume);
    }
    bool isPlaying(std::uint32_t source) const override { return inner_.isPlaying(source); }
    void oneShot(ClipId clip, float volume) override { inner_.oneShot(clip, volume); }
    void setListener(float volume, bool paused) override { inner_.setListener(volume, paused); }
    void setAway(bool away) override { inner_.setAway(away); }
    void advance(double seconds) override { inner_.advance(seconds); }
    void prepare(ClipId clip, bool loop) override { inner_.prepare(clip, loop); }
    bool heard() const override { return inner_.heard(); }

  protected:
    engine::AudioDevice& inner_;
};

class Recording::Audio final : public AudioPassThrough {
  public:
    Audio(engine::AudioDevice& inner, Recording& r) : AudioPassThrough(inner), r_(r) {}

    // The game gets the device's answer unchanged; Recording::voices decides whether it is worth a
    // line.
    engine::AudioStats stats() const override {
        const engine::AudioStats now = inner_.stats();
        r_.voices(now);
        return now;
    }

  private:
    Recording& r_;
};

// Answers are recorded as the inner source gave them, with any default already applied, under both
// the call's name and the key. The two number() forms are named "number" and "range" so that a
// replay which uses the wrong one is noticed.
class Recording::Settings final : public engine::SettingsSource {
  public:
    Settings(engine::SettingsSource& inner, Recording& r) : inner_(inner), r_(r) {}

    std::string text(std::string_view key, std::string_view defaultValue) override {
        return r_.ask([&] { return inner_.text(key, defaultValue); },
                      [&](const std::string& answer, ReplayEntry& e) {
                          e = answerTo("text", key);
                          e.text = answer;
                      });
    }
    double number(std::string_view key, double defaultValue) override {
        return r_.ask([&] { return inner_.number(key, defaultValue); },
                      [&](double answer, ReplayEntry& e) {
                          e = answerTo("number", key);
                          e.number = answer;
                      });
    }
    double number(std::string_view key, double defaultValue, double least, double most) override {
        return r_.ask([&] { return inner_.number(key, defaultValue, least, most); },
                      [&](double answer, ReplayEntry& e) {
                          e = answerTo("range", key);
                          e.number = answer;
                      });
    }
    // What is read afterwards is recorded as read; the keeping itself is the window's.
    bool keep(std::string_view key, std::string_view value, std::string* why) override {
        return inner_.keep(key, value, why);
    }

  private:
    static ReplayEntry answerTo(const char* call, std::string_view key) {
        ReplayEntry e;
        e.kind = Kind::Setting;
        e.name = call;
        e.key = key;
        return e;
    }

    engine::SettingsSource& inner_;
    Recording& r_;
};

// Reads and sets get no lines of their own: the values held at the start are among the file's
// opening lines, and a replay runs the game's calls against a store of its own. The unsaved count
// depends on how saving went in this run, so that is recorded.
class Recording::Store final : public engine::StoreBackend {
  public:
    Store(engine::StoreBackend& inner, Recording& r) : inner_(inner), r_(r) {}

    std::optional<std::int32_t> get(std::string_view key) override { return inner_.get(key); }
    void set(std::string_view key, std::int32_t value) override { inner_.set(key, value); }
    void beginGroup() override { inner_.beginGroup(); }
    void endGroup() override { inner_.endGroup(); }
    void retry() override { inner_.retry(); }
    std::size_t unsaved() const override {
        const std::size_t count = inner_.unsaved();
        r_.unsaved(count);
        return count;
    }

  private:
    engine::StoreBackend& inner_;
    Recording& r_;
};

// Without a trace no tee is built. The first line is counted in the digest like those that follow.
Recording::Recording(const std::filesystem::path& path, const ReplayStart& start,
                     std::ostream* trace)
    : path_(path), start_(start), file_(std::make_unique<Writer>(path)) {
    // Written at once, so that a file that takes nothing is known before the play begins.
    file_->line(kReplayMagic);
    file_->flush();
    if (trace) {
        tee_ = std::make_unique<Tee>(*trace, *this);
        teeStream_.rdbuf(tee_.get());
    }
}

// Writes out what is buffered but adds no End entry; that takes a call to finish() beforehand.
Recording::~Recording() {
    file_->flush();
}

bool Recording::ok() const {
    return file_->ok();
}

const std::string& Recording::failure() const {
    return file_->failure();
}

// Belongs before any entry, since these lines describe the state the play starts from. The digest
// after them covers the opening of the file, its first line included.
void Recording::startWith(std::vector<std::pair<std::string, std::int32_t>> store) {
    start_.store = std::move(store);
    for (const std::string& line : replayStartLines(start_)) file_->line(line);
    file_->digest();
    file_->flush();
}

// The wrapper belongs to the recording and refers to both it and `inner`, so the pointer is good
// only while both live. A second call replaces the wrapper and leaves the earlier pointer
// dangling. The three methods below work in the same way.
engine::DeviceServices* Recording::device(engine::DeviceServices* inner) {
    if (!inner) return nullptr;
    device_ = std::make_unique<Device>(*inner, *this);
    return device_.get();
}

engine::AudioDevice* Recording::audio(engine::AudioDevice* inner) {
    if (!inner) return nullptr;
    audio_ = std::make_unique<Audio>(*inner, *this);
    return audio_.get();
}

engine::SettingsSource* Recording::settings(engine::SettingsSource* inner) {
    if (!inner) return nullptr;
    settings_ = std::make_unique<Settings>(*inner, *this);
    return settings_.get();
}

engine::StoreBackend* Recording::store(engine::StoreBackend* inner) {
    if (!inner) return nullptr;
    store_ = std::make_unique<Store>(*inner, *this);
    return store_.get();
}

void Recording::boot() {
    // Drops any count left from before the boot, so that from here trace lines are taken as the
    // outside's only between a windowSpeaks(true) and its matching false, or while lines are held.
    speaking_ = 0;
    write(entryOf(Kind::Boot));
}

// A second call does nothing, so the file gets one End entry from here. It carries the number of
// frames, and write() flushes it at once.
void Recording::finish() {
    if (finished_) return;
    finished_ = true;
    write(entryOf(Kind::End, double(frames_)));
}

// Every second of play the replay checks that it holds as many objects as the run did, so
// that a replay gone astray says so even where the outside is not asked anything.
constexpr std::int64_t kCheckEvery = 60;

void Recording::frame(double dt) {
    // frames_ still counts the finished frames here, so the first check is written when frames_ is
    // 60, just ahead of the 61st Frame entry. Without an engine there is nothing to count and no
    // check is written.
    if (engine_ && frames_ > 0 && frames_ % kCheckEvery == 0) {
        ReplayEntry e = entryOf(Kind::Check);
        e.count = std::int64_t(engine_->liveObjectCount());
        write(e);
    }
    ++frames_;
    write(entryOf(Kind::Frame, dt));
    // A run that ends abruptly keeps every frame but the one it was in.
    flushFile();
}

void Recording::input(const WindowInput& input, bool inFrame) {
    ReplayEntry e = entryOf(Kind::Input, 0, inFrame);
    e.input = input;
    write(e);
}

// A depth rather than a flag, so that nested spans do not end the outer one early. Each begin
// needs its end.
void Recording::windowSpeaks(bool begins) {
    speaking_ += begins ? 1 : -1;
}

void Recording::command(const Command& command, std::string monkeyLine) {
    // Has to be read before the text is moved away below, as the moved string may be empty by
    // then.
    const bool monkey = !monkeyLine.empty();
    ReplayEntry e = entryOf(Kind::Command, double(monkey), true);
    e.text = std::move(monkeyLine);
    e.command = command;
    write(e);
}

void Recording::watched() {
    write(entryOf(Kind::Watch, 0, true));
}

// The device is asked after every sound; only a changed answer is written, with the number of
// unchanged ones since the line before.
void Recording::voices(const engine::AudioStats& stats) {
    // While lines are held, an answer is neither written nor counted, and the last known one stays
    // as it was.
    if (held_) return;
    if (stats.inUse == lastVoices_.inUse && stats.peak == lastVoices_.peak &&
        stats.failed == lastVoices_.failed) {
        ++sameVoices_;
        return;
    }
    const std::int64_t same = sameVoices_;
    // If three answers equal the last one and the fourth differs, the fourth is written with 3.
    // The count must go into the entry before write() sets it back to zero.
    ReplayEntry e = entryOf(Kind::Voices, double(same));
    e.voices = stats;
    write(e);
    lastVoices_ = stats;
}

// Same scheme as voices(): a changed count is written together with how many unchanged ones came
// since the previous line.
void Recording::unsaved(std::size_t count) {
    if (held_) return;
    if (std::int64_t(count) == lastUnsaved_) {
        ++sameUnsaved_;
        return;
    }
    ReplayEntry e = entryOf(Kind::Unsaved, double(sameUnsaved_));
    e.count = std::int64_t(count);
    write(e);
    lastUnsaved_ = std::int64_t(count);
}

void Recording::write(const ReplayEntry& entry) {
    // Both runs start again at each entry, whatever its kind, because a replay counts them down
    // only when the changed answer is the next entry. With two unchanged answers, a Frame, one
    // more unchanged and then a change, the line says 1 and not 3.
    sameVoices_ = sameUnsaved_ = 0;
    if (!file_->ok()) return;
    file_->line(replayLine(entry));
    if (digestFollows(entry)) file_->digest();
    // Other entries wait in the buffer for the frame's flush, but no frame follows the End.
    if (entry.kind == Kind::End) flushFile();
}

// A full disk ends the recording, not the play; the file keeps what it holds.
void Recording::flushFile() {
    // A failed flush makes ok() false, so the report below is made once and later calls stop at
    // this test.
    if (!file_->ok() || file_->flush()) return;
    backend::report("the recording of this play stops here, in " + path_.string() + ": " +
                    file_->failure());
}

void Recording::outside(std::string line) {
    // The 1 marks a line traced inside a call. Such lines stand after the call's own entry, and
    // ReplayCursor::take prints them as soon as it has taken that entry.
    ReplayEntry e = entryOf(Kind::Outside, 1);
    e.text = std::move(line);
    write(e);
}

// Held lines are set aside rather than written at once. The others get 0 as their number, which
// leaves them for the next peek() to print.
void Recording::traced(std::string line) {
    if (held_) {
        held_->push_back(std::move(line));
        return;
    }
    ReplayEntry e = entryOf(Kind::Outside);
    e.text = std::move(line);
    write(e);
}

}  // namespace zv::app

namespace zv::app {

namespace {

// The words are chosen to fit into a divergence message, after "the game asked for" or "the
// recording has".
const char* kindName(ReplayEntry::Kind kind) {
    switch (kind) {
        case Kind::Boot:
            return "the boot";
        case Kind::Frame:
            return "a frame";
        case Kind::Input:
            return "an input";
        case Kind::Command:
            return "a command";
        case Kind::Watch:
            return "a watched video";
        case Kind::Device:
            return "a device call";
        case Kind::Setting:
            return "a setting";
        case Kind::Voices:
            return "the audio device's voices";
        case Kind::Unsaved:
            return "the store's unsaved sets";
        case Kind::Check:
            return "a check of the live objects";
        case Kind::Outside:
            return "a trace line";
        case Kind::End:
            return "the end";
    }
    return "?";
}

// Must read like the text take() builds for what was asked, so that the two halves of a message
// can be compared, as in: a setting (text) of "volume".
std::string described(const ReplayEntry& e) {
    std::string what = kindName(e.kind);
    if (e.kind == Kind::Device || e.kind == Kind::Setting) what += " (" + e.name + ")";
    if (e.kind == Kind::Setting) what += " of \"" + e.key + "\"";
    if (e.kind == Kind::Input) what += std::string(" (") + windowInputName(e.input.kind) + ")";
    return what;
}

}  // namespace

// Does not consume the entry it returns, but does move past the trace lines before it and prints
// them, so each is printed once however often this is called. Null means that the recording is
// used up.
const ReplayEntry* ReplayCursor::peek() {
    // A line the outside wrote between two entries goes where the replay has got to.
    while (at_ < replay_.entries.size() && replay_.entries[at_].kind == Kind::Outside) {
        if (trace_) *trace_ << replay_.entries[at_].text << '\n';
        ++at_;
    }
    return at_ < replay_.entries.size() ? &replay_.entries[at_] : nullptr;
}

// Consumes the next entry if it is the one asked for. An empty call or key is not compared. On a
// mismatch the position stays where it is, the divergence is set, and from then on each call
// returns null, which tells the wrappers to use their own answers.
const ReplayEntry* ReplayCursor::take(ReplayEntry::Kind kind, std::string_view call,
                                      std::string_view key) {
    if (!divergence_.empty()) return nullptr;
    const ReplayEntry* e = peek();
    std::string asked = kindName(kind);
    if (!call.empty()) asked += " (" + std::string(call) + ")";
    if (!key.empty()) asked += " of \"" + std::string(key) + "\"";
    if (!e) {
        diverge("the game asked for " + asked + " after the recording's last line");
        return nullptr;
    }
    if (e->kind != kind || (!call.empty() && e->name != call) || (!key.empty() && e->key != key)) {
        diverge("the game asked for " + asked + " where the recording has " + described(*e));
        return nullptr;
    }
    ++at_;
    // What the outside traced inside that call, it traced before answering.
    while (at_ < replay_.entries.size() && replay_.entries[at_].kind == Kind::Outside &&
           replay_.entries[at_].number != 0) {
        if (trace_) *trace_ << replay_.entries[at_].text << '\n';
        ++at_;
    }
    return e;
}

void ReplayCursor::diverge(const std::string& what) {
    // Only the first divergence is kept, since what goes wrong after it is mostly its consequence.
    if (divergence_.empty()) divergence_ = "frame " + std::to_string(frame_) + ": " + what;
}

namespace {

// Answers from the recording and turns to the fallback only when take() returns null. An action
// that was recorded, such as opening a URL or vibrating, is therefore not carried out again.
class ReplayDevice final : public engine::DeviceServices {
  public:
    ReplayDevice(ReplayCursor& cursor, engine::DeviceServices& fallback)
        : cursor_(cursor), fallback_(fallback) {}

    std::string graphicsVersion() override {
        auto* e = cursor_.take(Kind::Device, "gpu");
        return e ? e->text : fallback_.graphicsVersion();
    }
    std::string model() override {
        auto* e = cursor_.take(Kind::Device, "model");
        return e ? e->text : fallback_.model();
    }
    std::string operatingSystem() override {
        auto* e = cursor_.take(Kind::Device, "os");
        return e ? e->text : fallback_.operatingSystem();
    }
    std::string languages() override {
        auto* e = cursor_.take(Kind::Device, "lang");
        return e ? e->text : fallback_.languages();
    }
    LocalDateTime now() override {
        auto* e = cursor_.take(Kind::Device, "now");
        return e ? e->when : fallback_.now();
    }
    void openURL(std::string_view url) override {
        if (!cursor_.take(Kind::Device, "url")) fallback_.openURL(url);
    }
    void share(std::string_view subject, std::string_view text) override {
        if (!cursor_.take(Kind::Device, "share")) fallback_.share(subject, text);
    }
    void vibrate(std::int64_t milliseconds) override {
        if (!cursor_.take(Kind::Device, "vibrate")) fallback_.vibrate(milliseconds);
    }
    void vibrateStandard() override {
        if (!cursor_.take(Kind::Device, "standard")) fallback_.vibrateStandard();
    }
    bool probe(std::string_view url, double timeoutSeconds) override {
        auto* e = cursor_.take(Kind::Device, "probe");
        return e ? e->number != 0 : fallback_.probe(url, timeoutSeconds);
    }
    void cancelNotifications() override {
        if (!cursor_.take(Kind::Device, "cancel")) fallback_.cancelNotifications();
    }
    int scheduleNotification(double delaySeconds, std::string_view title, std::string_view message,
                             Color iconColor, int icon) override {
        auto* e = cursor_.take(Kind::Device, "notify");
        return e ? int(e->number)
                 : fallback_.scheduleNotification(delaySeconds, title, message, iconColor, icon);
    }
    bool remindersAllowed() override {
        auto* e = cursor_.take(Kind::Device, "reminders");
        return e ? e->number != 0 : fallback_.remindersAllowed();
    }
    void allowReminders(bool allowed) override {
        if (!cursor_.take(Kind::Device, "allow")) fallback_.allowReminders(allowed);
    }
    // The game's own quit ends the replay as it ended the run.
    void quit() override {
        // The result is ignored on purpose: the entry is consumed to keep the order, and the
        // fallback has to quit either way.
        cursor_.take(Kind::Device, "quit");
        fallback_.quit();
    }

  private:
    ReplayCursor& cursor_;
    engine::DeviceServices& fallback_;
};

// Plays on the headless device; only the voices it holds are the recorded device's.
class ReplayAudio final : public AudioPassThrough {
  public:
    ReplayAudio(ReplayCursor& cursor, engine::AudioDevice& inner)
        : AudioPassThrough(inner), cursor_(cursor) {}

    // A changed answer is the next line, after as many unchanged ones as it says.
    engine::AudioStats stats() const override {
        // After a divergence the entries no longer match the game, so the inner device's own
        // counts are used.
        if (!cursor_.divergence().empty()) return inner_.stats();
        const ReplayEntry* e = cursor_.peek();
        // Some other entry comes first, so the recorded answer had not changed by this point.
        if (!e || e->kind != Kind::Voices) return last_;
        // The count is loaded once for each Voices entry. With 3 recorded, three calls return the
        // old answer and the fourth takes the new one; the reset below lets the next Voices entry
        // bring its own count.
        if (!pending_) pending_ = std::int64_t(e->number);
        if (*pending_ > 0) {
            --*pending_;
            return last_;
        }
        pending_.reset();
        // take() cannot return null here: there is no divergence, and peek() has just seen an
        // entry of this kind.
        last_ = cursor_.take(Kind::Voices)->voices;
        return last_;
    }

  private:
    ReplayCursor& cursor_;
    mutable engine::AudioStats last_;
    mutable std::optional<std::int64_t> pending_;
};

// There is no source to fall back on, so after a divergence the caller's default is the answer.
class ReplaySettings final : public engine::SettingsSource {
  public:
    explicit ReplaySettings(ReplayCursor& cursor) : cursor_(cursor) {}

    std::string text(std::string_view key, std::string_view defaultValue) override {
        auto* e = cursor_.take(Kind::Setting, "text", key);
        return e ? e->text : std::string(defaultValue);
    }
    double number(std::string_view key, double defaultValue) override {
        auto* e = cursor_.take(Kind::Setting, "number", key);
        return e ? e->number : defaultValue;
    }
    double number(std::string_view key, double defaultValue, double least, double most) override {
        auto* e = cursor_.take(Kind::Setting, "range", key);
        // The default is brought into the range, as a caller of this form relies on its limits.
        // std::clamp needs `least` to be no greater than `most`.
        return e ? e->number : std::clamp(defaultValue, least, most);
    }
    // A replay writes no settings: the answers read later are in the recording.
    bool keep(std::string_view, std::string_view, std::string*) override { return true; }

  private:
    ReplayCursor& cursor_;
};

// Values live in the inner store, while the unsaved count is played back by the same countdown as
// ReplayAudio::stats, starting from 0. After a divergence it reports nothing unsaved.
class ReplayStore final : public engine::StoreBackend {
  public:
    ReplayStore(ReplayCursor& cursor, engine::StoreBackend& inner)
        : cursor_(cursor), inner_(inner) {}

    std::optional<std::int32_t> get(std::string_view key) override { return inner_.get(key); }
    void set(std::string_view key, std::int32_t value) override { inner_.set(key, value); }
    std::size_t unsaved() const override {
        if (!cursor_.divergence().empty()) return 0;
        const ReplayEntry* e = cursor_.peek();
        if (!e || e->kind != Kind::Unsaved) return last_;
        if (!pending_) pending_ = std::int64_t(e->number);
        if (*pending_ > 0) {
            --*pending_;
            return last_;
        }
        pending_.reset();
        last_ = std::size_t(cursor_.take(Kind::Unsaved)->count);
        return last_;
    }

  private:
    ReplayCursor& cursor_;
    engine::StoreBackend& inner_;
    mutable std::size_t last_ = 0;
    mutable std::optional<std::int64_t> pending_;
};

}  // namespace

// Here the caller owns the wrapper, unlike with Recording. It keeps references to this cursor and
// to `inner`, so both must outlive it; the same holds for device() and audio(), and settings()
// needs just the cursor.
std::unique_ptr<engine::StoreBackend> ReplayCursor::store(engine::StoreBackend& inner) {
    return std::make_unique<ReplayStore>(*this, inner);
}

// Does nothing unless a Check is the next entry. The recording puts it just before a Frame, so
// this has to be called before that frame is taken: take() would find the Check in its place and
// diverge.
void ReplayCursor::check(std::size_t liveObjects) {
    const ReplayEntry* e = peek();
    if (!e || e->kind != Kind::Check) return;
    next();
    if (std::int64_t(liveObjects) != e->count)
        diverge("the recorded run had " + std::to_string(e->count) + " live objects here, the " +
                "replay has " + std::to_string(liveObjects));
}

std::unique_ptr<engine::DeviceServices> ReplayCursor::device(engine::DeviceServices& fallback) {
    return std::make_unique<ReplayDevice>(*this, fallback);
}

std::unique_ptr<engine::AudioDevice> ReplayCursor::audio(engine::AudioDevice& inner) {
    return std::make_unique<ReplayAudio>(*this, inner);
}

std::unique_ptr<engine::SettingsSource> ReplayCursor::settings() {
    return std::make_unique<ReplaySettings>(*this);
}

}  // namespace zv::app
