#pragma once
// The child's own reading of a page: the record panel's flows and the own-voice switch.

#include <functional>
#include <memory>
#include <span>

#include "app/book/book_operations.h"
#include "app/book/voice_follower.h"
#include "platform/system/system.h"
#include "platform/time/timers.h"

namespace app::book {


// ".3gp" when the platform reports the name "Android", else ".aif".
std::string recordingExtension(const std::string& platformName);
// "<temp>/page<n><ext>", the one recording file of page n.
std::string recordingFile(const std::string& tempFolder, int page, const std::string& ext);

class OwnVoice {
 public:
  static constexpr double kRecordStartMs = 500;

  // post runs work on the event thread (the voice follower's results come back through it);
  // followVoice: the child's voice is followed (Appdb's followMyVoice or --follow-my-voice).
  OwnVoice(BookOperations& book, std::string recordExt, const plat::Folders& folders,
           std::function<void(std::function<void()>)> post, bool followVoice);

  const std::string& recordExt() const { return recordExt_; }
  bool hasRecording() const { return hasRecording_; }
  // While true every other control of the book is inert.
  bool isPanelOpen() const { return isPanelOpen_; }
  // Whether the record-start timer is pending or the recorder has been started.
  bool recorderExists() const { return recorderExists_; }

  // Tap on the Recording icon.
  void openPanel();
  // Tap on the panel's record spot: starts when idle, stops when recording or about to.
  void tapRecord();
  // Tap on the panel's close button.
  void tapClose();
  // Tap on the own-voice switch.
  void tapMyVoice();
  // A page was opened: nothing recorded on it yet.
  void pageCleared();
  // The screen is left: a running recording ends in its file.
  void leave();
  // The word times a reading of page with the sound from soundFile lights the words by: where the
  // child says them when their voice is followed and its alignment is done, else the page's own.
  std::span<const WordRecord> readingTimes(int page, const std::string& soundFile) const;
  // Which times those are: "narrator", "aligned" (where the child says every word read) or
  // "partly aligned" (some words read were not heard and take the narrator's spacing).
  const char* timing(int page, const std::string& soundFile) const;

 private:
  std::string currentFile() const;
  const FollowedReading* followed(int page, const std::string& soundFile) const;
  // The page sound becomes the recording, or the narration when there is none to play.
  void loadRecording();
  void stopRecorder();
  void showTake(bool taking);   // the panel's switch and status, and take_ with them
  void showCanRecord(bool can);  // the record button on or off, and canRecord_ with it
  void chooseVoice(bool own);   // the switch showing the tick, and ownVoice_ with it
  BookOperations& book_;
  std::string recordExt_;
  std::string tempFolder_;
  bool hasRecording_ = false;
  bool isPanelOpen_ = false;
  bool recorderExists_ = false;
  bool take_ = false;      // the record switch is on: a take is waiting to start or running
  bool canRecord_ = false;  // the open panel offers to record: a microphone, not refused yet
  bool ownVoice_ = false;  // the page sound is the child's recording, not the narration
  plat::TimerId recordTimer_ = 0;
  std::unique_ptr<VoiceFollower> follower_;  // only while the child's voice is followed
};

}  // namespace app::book
