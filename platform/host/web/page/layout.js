// Where each window goes on the page: centred, a full-screen one as large as the page
// allows, any other at its own scale (smaller when the page is); and the page's own
// full screen.

const CAPTION_HEIGHT = 22;

// The largest whole scale at which a picture fits the room with a fifth to spare.
export function preferredScale(room, width, height) {
  let scale = 1;
  while ((scale + 1) * width * 5 <= room.width * 4 && (scale + 1) * height * 5 <= room.height * 4) ++scale;
  return scale;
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
  const own = Math.round(w.scale * ratio);
  const at = !w.fullscreen && w.width * own <= areaWidth && w.height * own <= areaHeight
    ? { w: w.width * own, h: w.height * own }
    : place(areaWidth, areaHeight, w.width, w.height);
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
