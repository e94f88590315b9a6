/*
 * Builds the whole page as one string: a heading, one image, a list of links and a script that
 * swaps the image. The links are the script's only data, as it reads each position back from
 * data-x and data-z and the file from href. So the element ids and attribute names in the HTML and
 * in the script must change together. The address hash holds the current position, which lets a
 * reload or a bookmark return to the same picture.
 */
#include "design/picture_index.h"

#include "design/markup.h"

namespace cornered {
namespace {

// Reads the pictures from the list in the page; the arrow keys step the chaser one grid step
// at a time until a position with a picture comes, and stop at the board's edge.
constexpr const char* SCRIPT = R"(
const list = document.getElementById("pictures");
const pictures = [...list.querySelectorAll("a")].map(a => ({x: +a.dataset.x, z: +a.dataset.z, a}));
const byPosition = new Map(pictures.map(p => [p.x + "," + p.z, p]));
const image = document.getElementById("picture");
const where = document.getElementById("where");
let current = pictures[0];
function show(p) {
  if (!p) return;
  current.a.classList.remove("current");
  current = p;
  current.a.classList.add("current");
  image.src = p.a.getAttribute("href");
  where.textContent = "chaser at " + p.x + "," + p.z;
  history.replaceState(null, "", "#" + p.x + "," + p.z);
}
const steps = {ArrowLeft: [-5, 0], ArrowRight: [5, 0], ArrowUp: [0, 5], ArrowDown: [0, -5]};
document.addEventListener("keydown", e => {
  const step = steps[e.key];
  if (!step) return;
  e.preventDefault();
  for (let x = current.x + step[0], z = current.z + step[1]; x >= -60 && x <= 50 && z >= -10 && z <= 100;
       x += step[0], z += step[1]) {
    const p = byPosition.get(x + "," + z);
    if (p) { show(p); return; }
  }
});
list.addEventListener("click", e => {
  const a = e.target.closest("a");
  if (!a) return;
  e.preventDefault();
  show(byPosition.get(a.dataset.x + "," + a.dataset.z));
});
show(byPosition.get(location.hash.slice(1)) || current);
)";

}  // namespace

std::string PictureIndexHtml(const std::string& title, const std::vector<PictureIndexEntry>& pictures) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
                       EscapeMarkup(title) +
                       "</title><style>body{font-family:sans-serif;margin:1em;background:#fafaf7}"
                       "#pictures{columns:8;font-size:12px;margin-top:1em}#pictures a{display:block}"
                       "#pictures a.current{font-weight:bold;color:#d0312d}</style></head><body><h1>" +
                       EscapeMarkup(title) + "</h1><p>The arrow keys move the chaser; <span id=\"where\"></span>.</p>";
    // The first picture is shown before the script runs; the script then switches to the one named
    // in the address hash, if there is one. Without pictures the name is empty and the script's
    // show() returns at once.
    const std::string first = pictures.empty() ? "" : EscapeMarkup(pictures.front().file);
    html += "<img id=\"picture\" alt=\"best moves\" src=\"" + first + "\"><div id=\"pictures\">";
    for (const PictureIndexEntry& picture : pictures) {
        // The script looks pictures up under the same "x,z" text, so x = -5 and z = 10 must give
        // "-5,10" with no space. Keys move in steps of 5, so a picture off that grid is reached
        // only by a click.
        const std::string position = std::to_string(picture.x) + "," + std::to_string(picture.z);
        html += "<a href=\"" + EscapeMarkup(picture.file) + "\" data-x=\"" + std::to_string(picture.x) +
                "\" data-z=\"" + std::to_string(picture.z) + "\">" + position + "</a>";
    }
    // The script comes after the list because it looks the elements up as soon as it runs.
    html += "</div><script>" + std::string(SCRIPT) + "</script></body></html>\n";
    return html;
}

}  // namespace cornered
