// Where each window goes on the page, centred: a full-screen one as large as the page
// allows, any other (the launcher, a dialog) at the largest whole scale that fits, and
// smaller only when even its own size does not; and the page's own full screen.

const CAPTION_HEIGHT = 22;

// The largest whole scale at which a picture fits an area; 0 when it does not at all.
function wholeScale(areaWidth, areaHeight, width, height) {
  return Math.floor(Math.min(areaWidth / width, areaHeight / height));
}

// The scale the program gives a new window: the one layout will show it at.
export function preferredScale(room, width, height) {
  return Math.max(1, wholeScale(room.width, room.height - CAPTION_HEIGHT, width, height));
}

// Places window w in the room (the screen's box in CSS pixels) and returns the whole
// multiple of its pixels its canvas holds. place(areaWidth, areaHeight, width, height)
// fits a picture in an area of device pixels as every host does: the largest size with
// its aspect kept, whole multiples exact. At a whole scale the canvas is the picture on
// the screen pixel for pixel; between whole scales the browser smooths it down from the
// next multiple, so pixels stay square and even.
export function placeWindow(w, room, ratio, place) {
  const captionHeight = w.fullscreen || w.borderless ? 0 : CAPTION_HEIGHT;
  w.caption.hidden = captionHeight === 0;
  const areaWidth = Math.floor(room.width * ratio), areaHeight = Math.floor((room.height - captionHeight) * ratio);
  const whole = w.fullscreen ? 0 : wholeScale(areaWidth, areaHeight, w.width, w.height);
  const at = whole ? { w: w.width * whole, h: w.height * whole } : place(areaWidth, areaHeight, w.width, w.height);
  const factor = Math.max(1, Math.ceil(at.w / w.width));
  const exact = at.w === w.width * factor && at.h === w.height * factor;
  const cssWidth = at.w / ratio, cssHeight = at.h / ratio;
  w.canvas.style.width = cssWidth + 'px';
  w.canvas.style.height = cssHeight + 'px';
  w.canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
  w.frame.style.left = Math.round((room.width - cssWidth) / 2) + 'px';
  w.frame.style.top = Math.round((room.height - cssHeight - captionHeight) / 2) + 'px';
  w.caption.style.width = cssWidth + 'px';
  return factor;
}

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}
