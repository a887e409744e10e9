#pragma once
// The photo library's modal gallery: a tile per file in a sideways-scrolling grid, shown at once
// with placeholders and filled with thumbnails as workers decode them, in the files' order
// (newest first). A file that cannot be shown keeps its tile, marked as not readable, and is
// named on stderr with the reason.

#include <string>
#include <vector>

#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_decoder.h"

namespace plat {

struct GalleryOptions {
  // The content units the picked picture is shown stretched to; it is decoded no larger (at the
  // content scale, within the texture limit). Zero: the whole content area.
  float shownWidth = 0, shownHeight = 0;
  std::string cacheFolder;  // where thumbnails are kept between openings; empty: nowhere
};

// A tap on a tile decodes that picture on a worker, with a busy sign meanwhile, and answers with
// it; the cancel button or the back key answers with none, also while a picture decodes.
void showGallery(const ModalHost& host, const std::vector<std::string>& files, PictureCallback done,
                 const GalleryOptions& options = {});
// The pixel box a picture shown at the options' size is decoded into on this host.
PhotoBox shownBox(const ModalHost& host, const GalleryOptions& options);

}  // namespace plat
