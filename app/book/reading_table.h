#pragma once
// The open page's reading as one state and one table. Every event the reading meets (the
// controls, the start timer, the sound landing, the clip, the own-voice panel and switch, a word
// touched) is answered by one row per state: the state it leads to and the one thing the book
// does on the way. The book keeps the state and does the actions; nothing else decides.
//
// The narration's end is no event: when it ends nothing happens (no handler is attached, Pause
// stays shown). What it changes is asked of the moment instead, by the rows that care: a word
// is said once the sound and every highlight have run out.

#include <array>
#include <cstddef>
#include <optional>

namespace app::book {

enum class ReadingState {
  Waiting,            // a page just opened, its start 500 ms away; Pause shown
  AwaitingSound,      // the start is due, the page's sound still on its way; Pause shown
  Reading,            // the sound and the highlighting run, or have both run out; Pause shown
  Frozen,             // a reading held while the page's clip shows; Pause shown
  Paused,             // held by Pause; Play shown
  ReadingBehindPlay,  // a paused reading that the clip's end set going again, Play still shown
  Stopped,            // cleared: Play reads the page from its beginning; Play shown
  StartAfterClip,     // a start that the clip put off until it ends; Pause shown (stays last)
};
inline constexpr std::size_t kReadingStates = static_cast<std::size_t>(ReadingState::StartAfterClip) + 1;

enum class ReadingEvent {
  PageOpened,         // a swipe, a thumbnail, or the screen's creation opened a page
  StartDue,           // the start timer fired
  SoundLanded,        // the page's sound has loaded, or failed to
  PlayPauseTapped,    // whichever of Play and Pause is shown
  StopTapped,         // the Stop icon
  ClipShown,          // the page's clip was tapped
  ClipEnded,          // its player finished or was closed
  RecordPanelOpened,  // the Recording icon opened the record panel
  VoiceSwitched,      // the own-voice switch changed voice
  WordTouched,        // a tap on one of the page's words (stays last)
};
inline constexpr std::size_t kReadingEvents = static_cast<std::size_t>(ReadingEvent::WordTouched) + 1;

enum class ReadingAction {
  None,
  StartTimer,   // the start timer anew, one of an earlier opening cancelled
  CancelStart,  // the start timer, if it runs
  Begin,        // the sound and the highlighting from the beginning, in one moment
  Pause,        // both held where they stand
  Resume,       // both going on from there; a word still sounding ends first
  Stop,         // both ended and the text put back as built; a start still to come cancelled
  EndWord,      // a word still sounding ends
  SayWord,      // the touched word said alone, in the voice the page is read in
};

// What a row asks of the moment besides the state, where a state answers an event two ways.
enum class ReadingGuard {
  Always,
  SoundOnItsWay,  // the page's sound is still loading
  SoundSettled,   // it has landed, or failed to
  Finished,       // the sound and every highlight have run out
  Unfinished,
};

struct ReadingFacts {
  bool soundOnItsWay = false;
  bool finished = false;
};

struct ReadingRow {
  std::optional<ReadingState> from;  // none: every state without rows of its own for the event
  ReadingEvent event;
  ReadingGuard guard;
  std::optional<ReadingState> to;  // none: the state stays
  ReadingAction action;
};

inline constexpr std::optional<ReadingState> kAnyOtherState, kStays;

inline constexpr auto kReadingTable = [] {
  using enum ReadingState;
  using enum ReadingEvent;
  using enum ReadingGuard;
  using enum ReadingAction;
  return std::to_array<ReadingRow>({
      // However quickly pages are turned, one start happens, 500 ms after the last opening.
      {kAnyOtherState, PageOpened, Always, Waiting, StartTimer},

      // The timer runs only while Waiting: every way out of Waiting cancels it. The highlighting
      // and the sound start in one moment, so a start that is due waits for its sound.
      {Waiting, StartDue, SoundOnItsWay, AwaitingSound, None},
      {Waiting, StartDue, SoundSettled, Reading, Begin},
      {kAnyOtherState, StartDue, Always, kStays, None},
      {AwaitingSound, SoundLanded, Always, Reading, Begin},
      {kAnyOtherState, SoundLanded, Always, kStays, None},

      // Pause on a start still to come has nothing to freeze: the page is not read behind Play,
      // and Play reads it from its beginning. Pause after the narration's end freezes nothing.
      {Waiting, PlayPauseTapped, Always, Stopped, Stop},
      {AwaitingSound, PlayPauseTapped, Always, Stopped, Stop},
      {StartAfterClip, PlayPauseTapped, Always, Stopped, Stop},
      {Reading, PlayPauseTapped, Always, Paused, Pause},
      {Frozen, PlayPauseTapped, Always, Paused, Pause},
      {Paused, PlayPauseTapped, Always, Reading, Resume},
      {ReadingBehindPlay, PlayPauseTapped, Always, Reading, Resume},
      {Stopped, PlayPauseTapped, SoundOnItsWay, AwaitingSound, None},
      {Stopped, PlayPauseTapped, SoundSettled, Reading, Begin},

      // Stop ends whatever is under way or still to come.
      {Stopped, StopTapped, Always, kStays, None},
      {kAnyOtherState, StopTapped, Always, Stopped, Stop},

      // The clip holds the reading while it shows; a start still to come waits for its end.
      {Waiting, ClipShown, Always, StartAfterClip, CancelStart},
      {AwaitingSound, ClipShown, Always, StartAfterClip, CancelStart},
      {StartAfterClip, ClipShown, Always, kStays, None},  // a second clip: the start waits on
      {Reading, ClipShown, Always, Frozen, Pause},
      {Frozen, ClipShown, Always, kStays, Pause},
      {Paused, ClipShown, Always, kStays, Pause},
      {ReadingBehindPlay, ClipShown, Always, Paused, Pause},
      {Stopped, ClipShown, Always, kStays, None},  // nothing to hold

      // The clip's end lets the reading go on, a paused one too (the control is not changed, so
      // Play stays shown); a stopped reading stays stopped.
      {StartAfterClip, ClipEnded, SoundOnItsWay, AwaitingSound, None},
      {StartAfterClip, ClipEnded, SoundSettled, Reading, Begin},
      {Frozen, ClipEnded, Always, Reading, Resume},
      {Paused, ClipEnded, Always, ReadingBehindPlay, Resume},
      {ReadingBehindPlay, ClipEnded, Always, kStays, Resume},
      {Reading, ClipEnded, Always, kStays, Resume},          // begun while the clip showed
      {kAnyOtherState, ClipEnded, Always, kStays, EndWord},  // nothing held: a word said meanwhile ends

      // The record panel and a change of voice stop the reading, and a start still to come,
      // which would otherwise read the page into the panel or in the voice left behind.
      {kAnyOtherState, RecordPanelOpened, Always, Stopped, Stop},
      {kAnyOtherState, VoiceSwitched, Always, Stopped, Stop},

      // A word is said alone: never over the reading, nor in the moment before a page's start.
      {Waiting, WordTouched, Always, kStays, None},
      {AwaitingSound, WordTouched, Always, kStays, None},
      {Reading, WordTouched, Finished, kStays, SayWord},
      {Reading, WordTouched, Unfinished, kStays, None},
      {Frozen, WordTouched, Finished, kStays, SayWord},
      {Frozen, WordTouched, Unfinished, kStays, None},
      {ReadingBehindPlay, WordTouched, Finished, kStays, SayWord},
      {ReadingBehindPlay, WordTouched, Unfinished, kStays, None},
      {kAnyOtherState, WordTouched, Always, kStays, SayWord},  // paused, stopped, or put off by the clip
  });
}();

// Play shown over Pause: after Pause (also once the clip's end has set the reading going), or Stop.
constexpr bool showsPlay(ReadingState s) {
  return s == ReadingState::Paused || s == ReadingState::ReadingBehindPlay || s == ReadingState::Stopped;
}

constexpr bool holds(ReadingGuard g, ReadingFacts f) {
  switch (g) {
    case ReadingGuard::Always: return true;
    case ReadingGuard::SoundOnItsWay: return f.soundOnItsWay;
    case ReadingGuard::SoundSettled: return !f.soundOnItsWay;
    case ReadingGuard::Finished: return f.finished;
    case ReadingGuard::Unfinished: return !f.finished;
  }
  return false;
}

// Whether state s has rows of its own for event e (else the event's kAnyOtherState rows answer).
constexpr bool hasOwnRows(ReadingState s, ReadingEvent e) {
  for (const ReadingRow& r : kReadingTable)
    if (r.event == e && r.from == s) return true;
  return false;
}

struct ReadingStep {
  ReadingState next;
  ReadingAction action;
};

// The transition function: the row that answers event e in state s at a moment with facts f.
constexpr ReadingStep readingStep(ReadingState s, ReadingEvent e, ReadingFacts f) {
  const bool own = hasOwnRows(s, e);
  for (const ReadingRow& r : kReadingTable)
    if (r.event == e && (own ? r.from == s : !r.from) && holds(r.guard, f)) return {r.to.value_or(s), r.action};
  return {s, ReadingAction::None};  // never: the checks below hold every state to every event
}

// The rows answering e in s: one for every moment, so one Always row or a guard and its opposite.
constexpr bool answeredOnce(ReadingState s, ReadingEvent e) {
  const bool own = hasOwnRows(s, e);
  int always = 0, soundOnItsWay = 0, soundSettled = 0, finished = 0, unfinished = 0;
  for (const ReadingRow& r : kReadingTable) {
    if (r.event != e || (own ? r.from != s : r.from.has_value())) continue;
    switch (r.guard) {
      case ReadingGuard::Always: ++always; break;
      case ReadingGuard::SoundOnItsWay: ++soundOnItsWay; break;
      case ReadingGuard::SoundSettled: ++soundSettled; break;
      case ReadingGuard::Finished: ++finished; break;
      case ReadingGuard::Unfinished: ++unfinished; break;
    }
  }
  const int guarded = soundOnItsWay + soundSettled + finished + unfinished;
  return (always == 1 && guarded == 0) ||
         (always == 0 && ((soundOnItsWay == 1 && soundSettled == 1 && finished + unfinished == 0) ||
                          (finished == 1 && unfinished == 1 && soundOnItsWay + soundSettled == 0)));
}

constexpr bool everyStateAnswersEveryEventOnce() {
  for (std::size_t s = 0; s < kReadingStates; ++s)
    for (std::size_t e = 0; e < kReadingEvents; ++e)
      if (!answeredOnce(static_cast<ReadingState>(s), static_cast<ReadingEvent>(e))) return false;
  return true;
}

// Every kAnyOtherState row answers some state: one that every state answers itself is dead.
constexpr bool noRowLeftUnused() {
  for (const ReadingRow& r : kReadingTable) {
    if (r.from) continue;
    bool used = false;
    for (std::size_t s = 0; s < kReadingStates; ++s) used = used || !hasOwnRows(static_cast<ReadingState>(s), r.event);
    if (!used) return false;
  }
  return true;
}

// Every state can be reached from the first page's opening.
constexpr bool everyStateReachable() {
  std::array<bool, kReadingStates> reached{};
  reached[static_cast<std::size_t>(ReadingState::Waiting)] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t s = 0; s < kReadingStates; ++s) {
      if (!reached[s]) continue;
      const auto from = static_cast<ReadingState>(s);
      for (const ReadingRow& r : kReadingTable) {
        if (r.from ? *r.from != from : hasOwnRows(from, r.event)) continue;
        const auto to = static_cast<std::size_t>(r.to.value_or(from));
        if (!reached[to]) grew = reached[to] = true;
      }
    }
  }
  for (const bool r : reached)
    if (!r) return false;
  return true;
}

static_assert(everyStateAnswersEveryEventOnce(),
              "kReadingTable: a state leaves an event unanswered, or answers it twice for one moment");
static_assert(noRowLeftUnused(), "kReadingTable: a kAnyOtherState row that every state overrides");
static_assert(everyStateReachable(), "kReadingTable: a state that no row leads to");

}  // namespace app::book
