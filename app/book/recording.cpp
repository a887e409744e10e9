#include "app/book/recording.h"

#include <cstdio>

#include "app/book/align_command.h"
#include "app/book/book_scene.h"
#include "app/shell/globals.h"
#include "platform/media/recorder.h"
#include "platform/runtime/runtime.h"
#include "platform/system/system.h"

namespace app::book {

namespace {
plat::Runtime& rt() { return plat::Runtime::get(); }
}  // namespace

std::string recordingExtension(const std::string& platformName) {
  return platformName == "Android" ? ".3gp" : ".aif";
}

std::string recordingFile(const std::string& tempFolder, int page, const std::string& ext) {
  std::string folder = tempFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "page" + std::to_string(page) + ext;
}

OwnVoice::OwnVoice(BookScene& book, std::string recordExt) : book_(book), recordExt_(std::move(recordExt)) {
  if (Appdb.followMyVoice() || GTable.followMyVoice)
    follower_ = std::make_unique<VoiceFollower>(storySpeechModel(rt().folders().content),
                                                [](std::function<void()> f) { rt().post(std::move(f)); });
}

std::span<const WordRecord> OwnVoice::readingTimes(int page, const std::string& soundFile) const {
  const std::vector<WordRecord>* followed =
      follower_ && !soundFile.empty() && soundFile == currentFile() ? follower_->tableFor(page, soundFile) : nullptr;
  if (followed) return *followed;
  return wordTable(page);
}

std::string OwnVoice::currentFile() const {
  return recordingFile(rt().folders().temp, book_.currentPage_, recordExt_);
}

void OwnVoice::openPanel() {
  PageObject* page = book_.page_;
  if (!page) return;
  BookUI& ui = book_.ui_;
  page->b_TextBlock->setAlpha(0);
  page->Textpad->setAlpha(0);
  ui.Up->setAlpha(0);
  ui.Down->setAlpha(0.5f);
  ui.HomeButton->setAlpha(0.5f);
  book_.moveBar(ui.ControlGroup->y() + book_.barStep_, 0);
  book_.stopReading();
  page->recordgroup.group->setVisible(true);
  isPanelOpen_ = true;
}

void OwnVoice::tapRecord() {
  PageObject* page = book_.page_;
  if (!page) return;
  RecordGroup& panel = page->recordgroup;
  if (panel.record_stop->alpha() == 0) {
    panel.record_status->setAlpha(1);
    panel.record_stop->setAlpha(1);
    const std::string file = currentFile();
    plat::deleteFile(file);
    hasRecording_ = false;  // whatever was recorded before is gone with its file
    if (follower_) follower_->forget(book_.currentPage_);
    if (recorderExists_) return;
    recorderExists_ = true;
    recordTimer_ = book_.after(kRecordStartMs, [this, file] {
      recordTimer_ = 0;
      std::puts("Recording");
      std::fflush(stdout);
      // No microphone or an unwritable folder: nothing is recorded and the switch stays put.
      if (book_.recorder().start(file)) hasRecording_ = true;
    });
  } else {
    panel.record_status->setAlpha(0);
    panel.record_stop->setAlpha(0);
    stopRecorder();
    loadRecording();
  }
}

void OwnVoice::tapClose() {
  PageObject* page = book_.page_;
  if (!page) return;
  BookUI& ui = book_.ui_;
  page->recordgroup.record_status->setAlpha(0);
  page->recordgroup.record_stop->setAlpha(0);
  stopRecorder();
  ui.HomeButton->setAlpha(1);
  page->b_TextBlock->setAlpha(1);
  page->Textpad->setAlpha(1);
  ui.Up->setAlpha(1);
  ui.Down->setAlpha(0);
  book_.moveBar(0, 1);
  page->recordgroup.group->setVisible(false);
  isPanelOpen_ = false;
}

void OwnVoice::tapMyVoice() {
  BookUI& ui = book_.ui_;
  if (ui.MyVoice->alpha() == 1) {
    if (!hasRecording_) return;
    book_.stopReading();
    ui.MyVoice->setAlpha(0);
    ui.MyVoiceTick->setAlpha(1);
    loadRecording();
  } else {
    book_.stopReading();
    ui.MyVoice->setAlpha(1);
    ui.MyVoiceTick->setAlpha(0);
    book_.replacePageSound(narrationPath(book_.currentPage_));
  }
}

void OwnVoice::loadRecording() {
  // With no recording to play (nothing captured, no microphone) the narrator reads the page.
  book_.replacePageSound(currentFile(), narrationPath(book_.currentPage_));
}

void OwnVoice::leave() {
  // Nothing is aligned for a visit that is over.
  follower_.reset();
  stopRecorder();
}

void OwnVoice::stopRecorder() {
  if (recorderExists_ && book_.recorder().isRecording()) {
    if (!book_.recorder().stop()) hasRecording_ = false;
    // Aligned on a worker, so the child can hear it at once; the light follows once it is done.
    else if (follower_ && hasRecording_) follower_->align(book_.currentPage_, currentFile());
  }
  recorderExists_ = false;
  if (recordTimer_) book_.cancelTimer(recordTimer_);
  recordTimer_ = 0;
}

}  // namespace app::book
