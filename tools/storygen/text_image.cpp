/*
 * Draws a page's words on a rounded card and saves it as two PNG files, one at the given size and
 * one at double. writeTextImage registers the font first, flattens the records into paragraphs,
 * then runs the same drawing twice with a different scale. Layout is done in 1x units both times,
 * and the type shrinks until the wrapped text fits the card's height.
 */
#include "tools/storygen/text_image.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <memory>
#include <stdexcept>

#include "tools/storygen/output_file.h"

namespace storygen {
namespace {

constexpr const char* kFamily = "Andika";
constexpr double kMargin = 8, kCorner = 10;
constexpr double kLargestSize = 22, kSmallestSize = 7;

// The page's words as paragraphs, one per sentence group, for the card to wrap.
std::string pageText(const StoryPage& page) {
  // The source's own line ends are ignored here; only a new group or a blank-line spacer breaks
  // the text. Records "Hi", "you" in group 1 and "Bye" in group 2 become "Hi you\nBye".
  std::string text;
  int group = page.records.empty() ? 1 : page.records.front().group;
  bool lineStart = true;
  for (const StoryRecord& r : page.records) {
    if (r.group != group || r.blankLine) {
      text += '\n';
      group = r.group;
      lineStart = true;
    }
    // Leading spaces go because the separator is added below; an empty or all-space name adds no
    // text.
    const size_t first = r.name.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!lineStart) text += ' ';
    text += r.name.substr(first);
    lineStart = false;
  }
  return text;
}

void useFontFile(const std::string& fontPath) {
  // Set only after a successful load, so a call that threw leaves the next one free to try again.
  static bool added = false;
  if (added) return;
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(fontPath.c_str())))
    throw std::runtime_error("cannot load font " + fontPath);
  added = true;
}

struct SurfaceCloser { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
struct CairoCloser { void operator()(cairo_t* c) const { cairo_destroy(c); } };
struct LayoutCloser { void operator()(PangoLayout* l) const { g_object_unref(l); } };

void setSize(PangoLayout* layout, double size) {
  PangoFontDescription* desc = pango_font_description_from_string(kFamily);
  // An absolute size is in the card's own units, not points, so it does not depend on a font
  // resolution.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
}

void render(const std::string& text, int width, int height, double scale, const std::string& path) {
  std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale), static_cast<int>(height * scale)));
  std::unique_ptr<cairo_t, CairoCloser> cr(cairo_create(surface.get()));
  // From here on coordinates are in 1x units, whatever the pixel size of the surface.
  cairo_scale(cr.get(), scale, scale);

  // Paper card with rounded corners, so the text reads on whatever frame surrounds it.
  const double w = width, h = height, r = kCorner;
  // Each arc is joined to the one before by a straight line, which draws the card's edges; closing
  // the path adds the last edge.
  cairo_new_sub_path(cr.get());
  cairo_arc(cr.get(), w - r, r, r, -G_PI / 2, 0);
  cairo_arc(cr.get(), w - r, h - r, r, 0, G_PI / 2);
  cairo_arc(cr.get(), r, h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr.get(), r, r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr.get());
  cairo_set_source_rgb(cr.get(), 1.0, 0.98, 0.92);
  cairo_fill(cr.get());

  std::unique_ptr<PangoLayout, LayoutCloser> layout(pango_cairo_create_layout(cr.get()));
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinted metrics round glyph advances to whole device pixels, which could make lines wrap
  // differently at the two scales.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // The layout must be told that its context changed, or it may keep using what it worked out with
  // the old font options.
  pango_layout_context_changed(layout.get());
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  pango_layout_set_width(layout.get(), static_cast<int>((w - 2 * kMargin) * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);

  // The largest size at which every line fits the card.
  double size = kLargestSize;
  // Each smaller size can also change the wrapping, so the height is measured again at every step.
  // For a card 100 high the text may take 84.
  for (; size > kSmallestSize; size -= 0.25) {
    setSize(layout.get(), size);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    if (logical.height / double(PANGO_SCALE) <= h - 2 * kMargin) break;
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double textHeight = logical.height / double(PANGO_SCALE);
  // Centres the text vertically: a text 60 high on a card of 100 starts at 20.
  cairo_move_to(cr.get(), kMargin, (h - textHeight) / 2);
  cairo_set_source_rgb(cr.get(), 0.1, 0.08, 0.06);
  pango_cairo_show_layout(cr.get(), layout.get());

  cairo_surface_flush(surface.get());
  // The image goes to a temporary name first, and the move is reached only if the whole PNG was
  // written.
  const std::string tmp = temporaryBeside(path);
  if (cairo_surface_write_to_png(surface.get(), tmp.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + tmp);
  moveIntoPlace(tmp, path);
}

}  // namespace

std::string doubleSizePath(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path + "@2x" : path.substr(0, dot) + "@2x" + path.substr(dot);
}

void writeTextImage(const StoryPage& page, const std::string& fontPath, int width, int height, const std::string& path) {
  useFontFile(fontPath);
  const std::string text = pageText(page);
  render(text, width, height, 1, path);
  render(text, width, height, 2, doubleSizePath(path));
}

}  // namespace storygen
