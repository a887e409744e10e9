#include "app/book/recording.h"

#include <cstdio>

#include "app/book/align_command.h"
#include "app/book/book_scene.h"
#include "platform/media/recorder/recorder.h"
#include "platform/system/system.h"

namespace app::book {

std::string recordingExtension(const std::string& platformName) {
  return platformName == "Android" ? ".3gp" : ".aif";
}

std::string recordingFile(const std::string& tempFolder, int page, const std::string& ext) {
  std::string folder = tempFolder;
  // The slash is added only when missing: "/tmp" and "/tmp/" both give "/tmp/page3.aif" for page
  // 3, while an empty folder gives the bare "page3.aif".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "page" + std::to_string(page) + ext;
}

OwnVoice::OwnVoice(BookOperations& book, std::string recordExt, const plat::Folders& folders,
                   std::function<void(std::function<void()>)> post, bool followVoice)
    : book_(book), recordExt_(std::move(recordExt)), tempFolder_(folders.temp) {
  if (followVoice)
    follower_ = std::make_unique<VoiceFollower>(storySpeechModel(folders.content), std::move(post));
}

const FollowedReading* OwnVoice::followed(int page, const std::string& soundFile) const {
  return follower_ && !soundFile.empty() && soundFile == currentFile() ? follower_->tableFor(page, soundFile) : nullptr;
}

std::span<const WordRecord> OwnVoice::readingTimes(int page, const std::string& soundFile) const {
  if (const FollowedReading* f = followed(page, soundFile)) return f->lit();
  return wordTable(page);
}

const char* OwnVoice::timing(int page, const std::string& soundFile) const {
  const FollowedReading* f = followed(page, soundFile);
  return !f ? "narrator" : f->partlyAligned ? "partly aligned" : "aligned";
}

std::string OwnVoice::currentFile() const {
  return recordingFile(tempFolder_, book_.currentPage(), recordExt_);
}

void OwnVoice::openPanel() {
  PageObject* page = book_.shownPage();
  if (!page) return;
  BookUI& ui = book_.controls();
  page->b_TextBlock->setAlpha(0);
  page->Textpad->setAlpha(0);
  book_.setArrows(TextArrows::Dimmed);
  ui.controls.HomeButton->setAlpha(0.5f);
  // Lowered one step, the bar's airship reaches over the record button's lower edge; the bar is
  // inert while the panel shows, so it lets the taps through to the panel.
  ui.ControlGroup->setHitTestable(false);
  book_.barDownOneStep();
  book_.readingEvent(ReadingEvent::RecordPanelOpened);
  addRecordPanelPictures(*page, book_.bookArea());
  // Without a microphone the panel says so at once, rather than seem to record into nothing.
  showCanRecord(book_.recorder().available());
  page->recordgroup.group->setVisible(true);
  isPanelOpen_ = true;
}

void OwnVoice::tapRecord() {
  PageObject* page = book_.shownPage();
  if (!page) return;
  if (!take_) {
    if (!canRecord_) return;
    showTake(true);
    const std::string file = currentFile();
    (void)plat::deleteFile(file);  // none there yet is as good
    hasRecording_ = false;  // whatever was recorded before is gone with its file
    if (follower_) follower_->forget(book_.currentPage());
    if (recorderExists_) return;
    recorderExists_ = true;
    recordTimer_ = book_.afterMs(kRecordStartMs, [this, file] {
      recordTimer_ = 0;
      // The microphone went, or the folder is refused: nothing is recorded, the switch stays
      // put, and the panel shows that it cannot record.
      if (const plat::Result<> started = book_.recorder().start(file); !started) {
        std::fprintf(stderr, "pebblelite: cannot record page %d (%s)\n", book_.currentPage(), started.reason().c_str());
        recorderExists_ = false;
        showTake(false);
        showCanRecord(false);
        return;
      }
      std::puts("Recording");
      std::fflush(stdout);
      hasRecording_ = true;
    });
  } else {
    showTake(false);
    stopRecorder();
    loadRecording();
  }
}

void OwnVoice::tapClose() {
  PageObject* page = book_.shownPage();
  if (!page) return;
  BookUI& ui = book_.controls();
  showTake(false);
  stopRecorder();
  ui.controls.HomeButton->setAlpha(1);
  page->b_TextBlock->setAlpha(1);
  page->Textpad->setAlpha(1);
  book_.setArrows(TextArrows::OfferHide);
  ui.ControlGroup->setHitTestable(true);
  book_.raiseBar();
  page->recordgroup.group->setVisible(false);
  isPanelOpen_ = false;
}

void OwnVoice::tapMyVoice() {
  if (!ownVoice_) {
    if (!hasRecording_) return;
    book_.readingEvent(ReadingEvent::VoiceSwitched);
    chooseVoice(true);
    loadRecording();
  } else {
    book_.readingEvent(ReadingEvent::VoiceSwitched);
    chooseVoice(false);
    book_.usePageSound(narrationPath(book_.currentPage()), {});
  }
}

void OwnVoice::loadRecording() {
  // With no recording to play (nothing captured, no microphone) the narrator reads the page.
  book_.usePageSound(currentFile(), narrationPath(book_.currentPage()));
}

// Dropping the follower first also waits for its worker, and stopRecorder then finds no follower
// to start a new alignment on.
void OwnVoice::leave() {
  // Nothing is aligned for a visit that is over.
  follower_.reset();
  stopRecorder();
}

void OwnVoice::stopRecorder() {
  if (recorderExists_ && book_.recorder().isRecording()) {
    if (const plat::Result<> kept = book_.recorder().stop(); !kept) {
      std::fprintf(stderr, "pebblelite: the reading of page %d was not kept (%s)\n", book_.currentPage(),
                   kept.reason().c_str());
      hasRecording_ = false;
    } else if (follower_ && hasRecording_) {
      // Aligned on a worker, so the child can hear it at once; the light follows once it is done.
      follower_->align(book_.currentPage(), currentFile());
    }
  }
  recorderExists_ = false;
  if (recordTimer_) book_.cancelVisitTimer(recordTimer_);
  recordTimer_ = 0;
}

void OwnVoice::pageCleared() {
  chooseVoice(false);
  hasRecording_ = false;
  take_ = false;  // a new page's panel starts with its switch off
}

void OwnVoice::showTake(bool taking) {
  take_ = taking;
  if (PageObject* page = book_.shownPage()) {
    page->recordgroup.record_status->setAlpha(taking ? 1 : 0);
    page->recordgroup.record_stop->setAlpha(taking ? 1 : 0);
  }
}

void OwnVoice::showCanRecord(bool can) {
  canRecord_ = can;
  if (PageObject* page = book_.shownPage()) {
    page->recordgroup.record_off->setAlpha(can ? 0 : 1);
    page->recordgroup.no_microphone->setAlpha(can ? 0 : 1);
  }
}

void OwnVoice::chooseVoice(bool own) {
  ownVoice_ = own;
  book_.controls().MyVoice->setAlpha(own ? 0 : 1);
  book_.controls().MyVoiceTick->setAlpha(own ? 1 : 0);
}

}  // namespace app::book
