// The page around the program (tavik.js, tavik.wasm): its canvas is the screen, its events the
// input, and its query the command line. With no query it offers "Start", which runs the saver
// full screen, the pointer hidden and the screen kept awake, and gives all that back at the end.
// window.tavikStatus tells the tests what happened.
'use strict';

(() => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const startButton = document.getElementById('start');
  const message = document.getElementById('message');
  const status = (window.tavikStatus = {
    state: 'loading', // then 'ready', 'running', 'ended'
    startedAt: 0, // performance.now() when the program started
    endedAt: 0, // and when it ended
    frames: 0, // frames the canvas took in this run
    pixelsCopied: 0, // into the canvas, in this run
    copiesOutsideFrames: 0, // copies into the canvas not made while the browser drew a frame
    reports: [], // the program's error reports
    fullScreen: false,
    wakeLock: false,
  });
  let program = null;
  let byButton = false;
  let wakeLock = null;
  let wakeTimer = 0;
  let image = null;
  let inFrame = false;
  let programOpen = false; // between the program's start and its end

  // --- the canvas: one monitor at the device's pixels ---
  function canvasSize() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    return { width: Math.round(box.width * ratio), height: Math.round(box.height * ratio) };
  }
  function fitCanvas() {
    const { width, height } = canvasSize();
    if (width < 1 || height < 1) return;
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (program) {
      program._tavik_web_screen(width, height, window.devicePixelRatio || 1);
      program._tavik_pump();
    }
  }
  new ResizeObserver(fitCanvas).observe(canvas);
  window.addEventListener('resize', fitCanvas); // a new devicePixelRatio too

  // Where an event is on the canvas, in device pixels.
  function at(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((event.clientX - box.left) * canvas.width) / Math.max(box.width, 1)),
      y: Math.floor(((event.clientY - box.top) * canvas.height) / Math.max(box.height, 1)),
    };
  }
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? 8 : 0);
  }

  // --- what the program calls (forms/web/WebBackend.cpp) ---
  const page = {
    put(heap, pixels, width, height, left, top, x, y, w, h) {
      if (!image || image.pixels !== pixels || image.data.data.buffer !== heap.buffer ||
          image.data.width !== width || image.data.height !== height) {
        const bytes = new Uint8ClampedArray(heap.buffer, pixels, width * height * 4);
        image = { pixels, data: new ImageData(bytes, width, height) };
      }
      context.putImageData(image.data, left, top, x, y, w, h);
      status.pixelsCopied += w * h;
      if (!inFrame) status.copiesOutsideFrames++;
    },
    clear(x, y, w, h) { context.clearRect(x, y, w, h); },
    cursor(hidden) { canvas.style.cursor = hidden ? 'none' : ''; },
    frame() {
      requestAnimationFrame(() => {
        if (!program) return;
        inFrame = true;
        program._tavik_web_frame();
        program._tavik_pump();
        inFrame = false;
        status.frames++;
        if (window.tavikFrameHook) window.tavikFrameHook(); // the tests' look at each frame
      });
    },
    wake(ms) {
      clearTimeout(wakeTimer);
      wakeTimer = ms >= 0 ? setTimeout(pump, ms) : 0;
    },
    report(title, text) {
      status.reports.push(text);
      console.error(`${title}: ${text}`);
      say(text);
    },
    // Input from now on goes nowhere; the page is given back once the program has unwound.
    closed() {
      programOpen = false;
      setTimeout(ended);
    },
  };

  function pump() { if (program) program._tavik_pump(); }
  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  // --- input, while the program runs ---
  const running = () => programOpen;
  function handOver(call) {
    if (!running()) return;
    call();
    pump();
  }
  window.addEventListener('keydown', (event) => {
    if (!running()) return;
    event.preventDefault();
    handOver(() => program._tavik_web_key(event.keyCode, modifiers(event)));
  });
  // Buttons as the host numbers them: left, middle, right, the wheel's four turns, back, forward.
  const buttonOf = [0, 1, 2, 7, 8];
  function press(event) {
    const button = buttonOf[event.button];
    if (button === undefined) return;
    const { x, y } = at(event);
    handOver(() => program._tavik_web_button(button, modifiers(event), event.buttons, x, y));
  }
  canvas.addEventListener('pointerdown', press);
  canvas.addEventListener('pointermove', (event) => {
    const { x, y } = at(event);
    handOver(() => program._tavik_web_move(modifiers(event), event.buttons, x, y));
    // A second button pressed while one is held comes as a move.
    if (event.button >= 0 && (event.buttons & (1 << event.button)) !== 0) press(event);
  });
  canvas.addEventListener('pointerleave', () => handOver(() => program._tavik_web_leave()));
  canvas.addEventListener('wheel', (event) => {
    if (!running()) return;
    event.preventDefault();
    const turn = event.deltaY < 0 ? 3 : event.deltaY > 0 ? 4 : event.deltaX < 0 ? 5 : 6;
    const { x, y } = at(event);
    handOver(() => program._tavik_web_button(turn, modifiers(event), event.buttons, x, y));
  }, { passive: false });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // Back and forward would leave the page, the middle button scroll it.
  for (const type of ['mousedown', 'mouseup', 'auxclick'])
    window.addEventListener(type, (event) => { if (running()) event.preventDefault(); });

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') return;
    handOver(() => program._tavik_web_shown());
    if (running() && byButton) keepAwake();
  });
  canvas.addEventListener('contextrestored', () => handOver(() => program._tavik_web_shown()));
  // Leaving full screen (Escape, which the browser keeps for itself) ends the saver it started.
  document.addEventListener('fullscreenchange', () => {
    status.fullScreen = !!document.fullscreenElement;
    if (!document.fullscreenElement && byButton) handOver(() => program._tavik_web_close());
  });

  // --- starting and ending ---
  function start(argumentsText) {
    say('');
    startButton.hidden = true;
    fitCanvas();
    program._tavik_web_screen(canvas.width, canvas.height, window.devicePixelRatio || 1);
    status.state = 'running';
    status.frames = 0;
    status.pixelsCopied = 0;
    status.copiesOutsideFrames = 0;
    status.startedAt = performance.now();
    // The arguments by their length, whatever they hold; the form reads them as every platform's.
    const bytes = new TextEncoder().encode(argumentsText);
    const at = program._malloc(bytes.length + 1);
    program.HEAPU8.set(bytes, at);
    programOpen = true;
    const started = program._tavik_start(at, bytes.length);
    program._free(at);
    if (!started) {
      programOpen = false;
      status.state = 'ended';
    }
  }

  async function keepAwake() {
    try {
      if (navigator.wakeLock && !wakeLock) {
        wakeLock = await navigator.wakeLock.request('screen');
        status.wakeLock = true;
        wakeLock.addEventListener('release', () => {
          wakeLock = null;
          status.wakeLock = false;
        });
      }
    } catch (error) {
      wakeLock = null; // refused: the screen may dim, the saver runs all the same
    }
  }

  // Full screen where the browser allows it (a frame may not), else the viewport, which the
  // canvas always covers.
  async function startSaver() {
    startButton.hidden = true;
    byButton = true;
    try {
      if (document.documentElement.requestFullscreen && !document.fullscreenElement)
        await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      // Full screen, Escape reaches the saver too where the browser lets a page lock the keys.
      if (document.fullscreenElement && navigator.keyboard && navigator.keyboard.lock)
        await navigator.keyboard.lock();
    } catch (error) {
      // refused: the viewport it is, the browser's keys its own
    }
    await keepAwake();
    document.body.classList.add('saving');
    await new Promise((resolve) => requestAnimationFrame(resolve));
    start('/s');
  }

  function ended() {
    status.state = 'ended';
    status.endedAt = performance.now();
    clearTimeout(wakeTimer);
    canvas.style.cursor = '';
    document.body.classList.remove('saving');
    if (!byButton) {
      if (message.hidden) say('Tavik has ended.');
      return;
    }
    byButton = false;
    if (wakeLock) wakeLock.release().catch(() => {});
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (document.fullscreenElement && document.exitFullscreen)
      document.exitFullscreen().catch(() => {});
    status.state = 'ready';
    startButton.hidden = false;
  }

  startButton.addEventListener('click', startSaver);

  createTavik({ tavikPage: page }).then((made) => {
    program = made;
    const query = location.search.slice(1);
    if (query === '') {
      status.state = 'ready';
      startButton.hidden = false;
      return;
    }
    let argumentsText = query;
    try {
      argumentsText = decodeURIComponent(query);
    } catch (error) {
      // not percent-encoded as a URL would be: the query as it is
    }
    start(argumentsText);
  });
})();
