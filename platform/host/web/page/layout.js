// Where each window goes on the page, centred: a full-screen one as large as the page
// allows, any other (the launcher, a dialog) at the largest whole scale of the screen's
// pixels that fits and gives it a CSS pixel per pixel at least, else as large as fits;
// and the page's own full screen.

const CAPTION_HEIGHT = 22;

// The largest whole scale at which a picture fits an area; 0 when it does not at all.
function wholeScale(areaWidth, areaHeight, width, height) {
  return Math.floor(Math.min(areaWidth / width, areaHeight / height));
}

// The scale the program gives a new window: the one layout will show it at.
export function preferredScale(room, width, height) {
  return Math.max(1, wholeScale(room.width, room.height - CAPTION_HEIGHT, width, height));
}

// Places window w in the room (the screen's box in CSS pixels). place(areaWidth,
// areaHeight, width, height) fits a picture in an area of device pixels as every host
// does: the largest size with its aspect kept, whole multiples exact. The canvas holds
// the picture at its own size and the browser's compositor enlarges it, as it would any
// picture: at a whole scale each pixel an exact square of the screen's, between whole
// scales smoothed (enlarging it on the page first would cost the page more than all the
// rest of its drawing).
export function placeWindow(w, room, ratio, place) {
  const captionHeight = w.fullscreen || w.borderless ? 0 : CAPTION_HEIGHT;
  w.caption.hidden = captionHeight === 0;
  const areaWidth = Math.floor(room.width * ratio), areaHeight = Math.floor((room.height - captionHeight) * ratio);
  // A phone's screen has two or three pixels to a CSS pixel: a whole scale below one CSS
  // pixel per pixel would make the window's text too small to read.
  const whole = w.fullscreen ? 0 : wholeScale(areaWidth, areaHeight, w.width, w.height);
  const at = whole >= ratio ? { w: w.width * whole, h: w.height * whole }
                            : place(areaWidth, areaHeight, w.width, w.height);
  const exact = at.w % w.width === 0 && at.h * w.width === at.w * w.height;
  const cssWidth = at.w / ratio, cssHeight = at.h / ratio;
  w.canvas.style.width = cssWidth + 'px';
  w.canvas.style.height = cssHeight + 'px';
  w.canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
  w.frame.style.left = Math.round((room.width - cssWidth) / 2) + 'px';
  w.frame.style.top = Math.round((room.height - cssHeight - captionHeight) / 2) + 'px';
  w.caption.style.width = cssWidth + 'px';
}

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}
