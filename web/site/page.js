// The page is the window: it makes an element for each control of the
// module's form table, forwards the user's events to the module and paints
// what the module answers. The rules themselves live in the module.
'use strict';

(() => {
  const formElement = document.getElementById('Form1');
  const failureBox = document.getElementById('FailureBox');
  const tableMenu = document.getElementById('TableMenu');
  const announcement = document.getElementById('Announcement');
  // A reader announces a live region's change once the browser has seen the
  // region empty: the new text follows the clearing this much later.
  const kAnnounceDelay = 100;
  // The roles of the result table's panels, by their part of the table.
  const kTableRoles = new Map([
    ['column-header', 'columnheader'], ['row-header', 'rowheader'], ['cell', 'cell']]);

  let module = null;
  let form = null;
  const elements = new Map();
  let edit1Edited = false;
  let pointerFocus = false;
  let copyRequested = false;
  let announcing = 0;
  // The table and its rows, shown once a panel of theirs is.
  let table = null;
  let tableRows = [];
  let entry = null;

  // More characters than a panel shows: a caption is clipped to its panel,
  // centred, so only its middle can be seen, and the browser lays out the
  // whole of what it is given (an entry of a megabyte echoed in row 1).
  const kMostShownCharacters = 1024;
  // Entries longer than this are given to the input in part, kShownEntry
  // characters around the caret (makeEntry).
  const kLongEntry = 4096;
  const kShownEntry = 2048;

  function isLowSurrogate(text, at) {
    const code = text.charCodeAt(at);
    return code >= 0xdc00 && code <= 0xdfff;
  }

  // `at` moved back off the second half of a surrogate pair.
  function characterStart(text, at) {
    return at > 0 && at < text.length && isLowSurrogate(text, at) ? at - 1 : at;
  }

  // The middle of `caption`, no character split.
  function shownPart(caption) {
    if (caption.length <= kMostShownCharacters) return caption;
    const start = characterStart(caption, (caption.length - kMostShownCharacters) >> 1);
    return caption.slice(start, characterStart(caption, start + kMostShownCharacters));
  }

  // The entry keeps a long text whole and gives the input only a part of it
  // around the caret: the browser lays out an input's whole value at every
  // change, for seconds when it holds many control characters or tabs. The
  // caret's moves near an edge of the part bring the next part in; edits
  // inside it are the input's own, and the keys that reach beyond it (Home,
  // End, their selecting forms, select all, copy, cut, paste) act on the
  // whole text. A short text is the input's alone.
  function makeEntry(input) {
    let head = '';
    let tail = '';
    // The selection's other end in the whole text where it lies beyond the
    // part (the input's own end of it then lies at that edge), else -1.
    let outsideAnchor = -1;
    // The selection before the event that edits, in the whole text.
    let before = {cursor: 0, anchor: 0, shown: 0};

    const length = () => head.length + input.value.length + tail.length;
    const text = () => (head === '' && tail === '' ? input.value : head + input.value + tail);
    const cursor = () => head.length +
        (input.selectionDirection === 'backward' ? input.selectionStart : input.selectionEnd);
    function anchor() {
      const local = input.selectionDirection === 'backward' ? input.selectionEnd
                                                            : input.selectionStart;
      if (input.selectionStart === input.selectionEnd) return cursor();
      if (outsideAnchor >= 0 && outsideAnchor < head.length && local === 0) return outsideAnchor;
      if (outsideAnchor > head.length + input.value.length && local === input.value.length) {
        return outsideAnchor;
      }
      return head.length + local;
    }

    function set(whole, at, other) {
      let start = 0;
      let end = whole.length;
      if (whole.length > kLongEntry) {
        start = characterStart(
            whole, Math.min(Math.max(at - (kShownEntry >> 1), 0), whole.length - kShownEntry));
        end = characterStart(whole, Math.min(start + kShownEntry, whole.length));
      }
      head = whole.slice(0, start);
      tail = whole.slice(end);
      input.value = whole.slice(start, end);
      const clamp = (i) => Math.min(Math.max(i - start, 0), end - start);
      const [c, a] = [clamp(at), clamp(other)];
      input.setSelectionRange(Math.min(c, a), Math.max(c, a), c < a ? 'backward' : 'forward');
      outsideAnchor = other < start || other > end ? other : -1;
    }

    function replace(from, to, inserted) {
      const whole = text();
      set(whole.slice(0, from) + inserted + whole.slice(to), from + inserted.length,
          from + inserted.length);
      edit1Edited = true;
    }

    function note() {
      before = {cursor: cursor(), anchor: anchor(), shown: input.value.length};
    }

    // Later, once the input has moved the caret or edited.
    function followCaret() {
      setTimeout(() => {
        if (input.selectionStart === input.selectionEnd) outsideAnchor = -1;
        const shown = input.value.length;
        const local = cursor() - head.length;
        const inPart = head === '' && tail === '';
        const due = length() > kLongEntry
            ? inPart || shown > 2 * kShownEntry || (head !== '' && local < kShownEntry / 4) ||
                (tail !== '' && local > shown - kShownEntry / 4)
            : !inPart;
        if (due) set(text(), cursor(), anchor());
      }, 0);
    }

    input.addEventListener('keydown', (event) => {
      note();
      followCaret();
      if (head === '' && tail === '') return;
      const end = length();
      const command = event.ctrlKey || event.metaKey;
      const letterA = event.code === 'KeyA' || event.key.toLowerCase() === 'a';
      if (command && !event.altKey && letterA) {
        set(text(), end, 0);
      } else if (event.key === 'Home' && !event.altKey) {
        set(text(), 0, event.shiftKey ? before.anchor : 0);
      } else if (event.key === 'End' && !event.altKey) {
        set(text(), end, event.shiftKey ? before.anchor : end);
      } else {
        return;
      }
      event.preventDefault();
    });
    input.addEventListener('beforeinput', note);
    // The input replaced the selection's part that it shows; the parts
    // that lay hidden go as well.
    input.addEventListener('input', () => {
      const from = Math.min(before.cursor, before.anchor);
      const to = Math.max(before.cursor, before.anchor);
      const partEnd = head.length + before.shown;
      if (to > partEnd) tail = tail.slice(to - partEnd);
      if (from < head.length) head = head.slice(0, from);
      outsideAnchor = -1;
      followCaret();
    });
    input.addEventListener('pointerup', followCaret);
    input.addEventListener('paste', (event) => {
      note();
      const pasted = event.clipboardData.getData('text/plain');
      const from = Math.min(before.cursor, before.anchor);
      const to = Math.max(before.cursor, before.anchor);
      if (head === '' && tail === '' && length() - (to - from) + pasted.length <= kLongEntry) {
        return;
      }
      event.preventDefault();
      replace(from, to, pasted);
    });
    for (const kind of ['copy', 'cut']) {
      input.addEventListener(kind, (event) => {
        note();
        if (outsideAnchor < 0) return;
        const from = Math.min(before.cursor, before.anchor);
        const to = Math.max(before.cursor, before.anchor);
        event.clipboardData.setData('text/plain', text().slice(from, to));
        event.preventDefault();
        if (kind === 'cut') replace(from, to, '');
      });
    }

    return {
      text,
      // Puts `whole` in as the entry's text, the caret at its end.
      setText: (whole) => set(whole, whole.length, whole.length),
      selectAll: () => set(text(), length(), 0),
      // Whether the selection is not empty.
      hasSelection: () => cursor() !== anchor(),
    };
  }

  function place(element, control) {
    element.style.left = control.left + 'px';
    element.style.top = control.top + 'px';
    element.style.width = control.width + 'px';
    element.style.height = control.height + 'px';
  }

  function fillList(select, items) {
    const chosen = select.selectedIndex;
    select.replaceChildren(...items.map((item) => new Option(item, item)));
    select.selectedIndex = chosen;
  }

  function makeElement(control) {
    let element;
    switch (control.role) {
      case 'group': {
        element = document.createElement('div');
        element.className = 'group';
        element.setAttribute('role', 'group');
        const caption = document.createElement('span');
        caption.className = 'group-caption';
        caption.id = control.name + 'Caption';
        caption.textContent = control.caption;
        element.append(caption);
        element.setAttribute('aria-labelledby', caption.id);
        break;
      }
      case 'edit':
        element = document.createElement('input');
        element.type = 'text';
        element.value = control.caption;
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.setAttribute('aria-label', control.readerName);
        break;
      case 'list':
        element = document.createElement('select');
        fillList(element, control.items);
        element.selectedIndex = -1;
        element.setAttribute('aria-label', control.readerName);
        break;
      case 'button':
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = control.caption;
        break;
      default:
        // A cell is named by its text; the table's headers say where it is.
        element = document.createElement('div');
        element.className = 'panel';
        element.textContent = control.caption;
        element.dataset.tablePart = control.tablePart;
        if (kTableRoles.has(control.tablePart)) {
          element.setAttribute('role', kTableRoles.get(control.tablePart));
        }
        break;
    }
    element.id = control.name;
    place(element, control);
    if (!control.visible) element.classList.add('hidden');
    return element;
  }

  function resize(size) {
    formElement.style.width = size.width + 'px';
    formElement.style.height = size.height + 'px';
  }

  function inputText(name) {
    const element = elements.get(name);
    if (element instanceof HTMLSelectElement) {
      return element.selectedIndex < 0 ? '' : element.options[element.selectedIndex].text;
    }
    return name === 'Edit1' ? entry.text() : element.value;
  }

  // Tells a reader `text`, politely, once; the empty text silences the region.
  function announce(text) {
    clearTimeout(announcing);
    announcement.textContent = '';
    if (text === '') return;
    announcing = setTimeout(() => {
      announcement.textContent = text;
    }, kAnnounceDelay);
  }

  // The result table's rows of panels, each row hidden while all its panels
  // are, and the table while all its rows are: no empty row for a reader.
  function makeTable() {
    table = document.createElement('div');
    table.className = 'result-table';
    table.setAttribute('role', 'table');
    tableRows = form.tableRows.map((names) => {
      const row = document.createElement('div');
      row.className = 'result-row';
      row.setAttribute('role', 'row');
      row.append(...names.map((name) => elements.get(name)));
      return row;
    });
    table.append(...tableRows);
    formElement.append(table);
    showTable();
  }

  function showTable() {
    for (const row of tableRows) {
      row.classList.toggle('hidden',
                           Array.from(row.children).every((p) => p.classList.contains('hidden')));
    }
    table.classList.toggle('hidden', tableRows.every((row) => row.classList.contains('hidden')));
  }

  function showFailure(box) {
    document.getElementById('FailureBoxTitle').textContent = box.title;
    document.getElementById('FailureBoxText').textContent = box.text;
    failureBox.showModal();
    document.getElementById('FailureBoxOK').focus();
  }

  function paint(result) {
    for (const [name, text] of result.captions) elements.get(name).textContent = shownPart(text);
    for (const [name, stale] of result.stale) {
      const cell = elements.get(name);
      cell.classList.toggle('stale', stale);
      if (stale) cell.setAttribute('aria-describedby', 'StaleNote');
      else cell.removeAttribute('aria-describedby');
    }
    for (const name of result.shown) elements.get(name).classList.remove('hidden');
    if (result.shown.length !== 0) showTable();
    if (result.size) resize(result.size);
  }

  function runCommand() {
    // One command's timing at a time: the entries of every command kept
    // would grow without end over a long session.
    performance.clearMarks('luntram-command');
    performance.clearMeasures('luntram-command-painted');
    performance.mark('luntram-command');
    const result = module.command(form.inputs.map(inputText));
    paint(result);
    requestAnimationFrame(() => {
      performance.measure('luntram-command-painted', 'luntram-command');
    });
    // A failure is told by its box.
    announce(result.announcement);
    if (result.failure) showFailure(result.failure);
  }

  function followSeparators() {
    const inputs = form.inputs.map((name) => [inputText(name), name === 'Edit1' && edit1Edited]);
    for (const change of module.reloadSeparators(inputs)) {
      const element = elements.get(change.name);
      if (element instanceof HTMLSelectElement) fillList(element, change.items);
      else if (change.text !== undefined) entry.setText(change.text);
    }
  }

  function hideMenu() {
    tableMenu.hidden = true;
  }

  function wireEvents() {
    const edit = elements.get('Edit1');
    entry = makeEntry(edit);
    edit.addEventListener('input', () => {
      edit1Edited = true;
    });
    // A click places the caret; focus by the keyboard selects the whole
    // entry for typing over.
    edit.addEventListener('pointerdown', () => {
      pointerFocus = true;
    });
    edit.addEventListener('focus', () => {
      if (!pointerFocus) entry.selectAll();
      pointerFocus = false;
    });
    elements.get('Button1').addEventListener('click', runCommand);
    // A closed list chooses by typed characters as the windows' lists do,
    // by the form's pause rule, not the browser's: the module keeps each
    // list's search text. Space still opens the list.
    for (const element of elements.values()) {
      if (!(element instanceof HTMLSelectElement)) continue;
      element.addEventListener('keydown', (event) => {
        if ([...event.key].length !== 1 || event.key === ' ' || event.altKey || event.ctrlKey ||
            event.metaKey) {
          return;
        }
        event.preventDefault();
        const index = module.search(element.id, event.key, performance.now());
        if (index >= 0) element.selectedIndex = index;
      });
    }
    // Tab goes round the form's controls, as in a window, never out to the
    // browser.
    const first = elements.get(form.tabCycle[0]);
    const last = elements.get(form.tabCycle[form.tabCycle.length - 1]);
    formElement.addEventListener('keydown', (event) => {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
      const target = event.shiftKey ? (event.target === first ? last : null)
                                    : (event.target === last ? first : null);
      if (target === null) return;
      event.preventDefault();
      target.focus();
    });

    // Copy takes the table, unless the entry has a selection of its own.
    document.addEventListener('copy', (event) => {
      const active = document.activeElement;
      const entrySelection = active === edit && entry.hasSelection();
      if (entrySelection && !copyRequested) return;
      copyRequested = false;
      event.clipboardData.setData('text/plain', module.tableText());
      event.preventDefault();
      announce(form.copiedAnnouncement);
    });
    formElement.addEventListener('contextmenu', (event) => {
      const panel = event.target.closest('.panel');
      if (!panel || panel.dataset.tablePart === '') return;
      event.preventDefault();
      tableMenu.style.left = event.clientX + 'px';
      tableMenu.style.top = event.clientY + 'px';
      tableMenu.hidden = false;
      document.getElementById('CopyTable').focus();
    });
    document.getElementById('CopyTable').addEventListener('click', () => {
      copyRequested = true;
      document.execCommand('copy');
      copyRequested = false;
      hideMenu();
    });
    document.addEventListener('pointerdown', (event) => {
      if (!tableMenu.contains(event.target)) hideMenu();
    });
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') hideMenu();
    });
    window.addEventListener('languagechange', followSeparators);
  }

  function build() {
    form = module.start(new URL('luntram.wasm', document.baseURI).pathname);
    document.title = form.caption;
    // The window's title bar, for a reader's heading navigation.
    document.getElementById('FormCaption').textContent = form.caption;
    const parents = new Map([[form.name, formElement]]);
    for (const control of form.controls) {
      const element = makeElement(control);
      elements.set(control.name, element);
      // The table's panels go into its rows.
      if (!kTableRoles.has(control.tablePart)) parents.get(control.parent).append(element);
      if (control.role === 'group') parents.set(control.name, element);
    }
    makeTable();
    document.getElementById('StaleNote').textContent = form.staleDescription;
    resize({width: form.startWidth, height: form.startHeight});
    wireEvents();
    // The controls come in the Tab cycle's order, so the browser's own order
    // is the window's; the window starts in its first control.
    elements.get(form.tabCycle[0]).focus();
    document.documentElement.dataset.ready = 'true';
    performance.mark('luntram-usable');
  }

  // The module or its loader could not be fetched or compiled: the page says
  // so in the form's language and offers to load it again, instead of
  // staying blank.
  function showLoadFailure(reason) {
    if (document.getElementById('LoadFailure')) return;
    const box = document.createElement('div');
    box.id = 'LoadFailure';
    box.setAttribute('role', 'alert');
    const text = document.createElement('p');
    text.textContent = 'Не удалось загрузить Лунтрам: файл программы не получен или повреждён. ' +
        'Проверьте подключение к сети и повторите попытку.';
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'LoadRetry';
    retry.textContent = 'Повторить';
    // Past the HTTP cache, which may hold the broken copy, then the page anew.
    retry.addEventListener('click', () => {
      Promise.all(['luntram.js', 'luntram.wasm'].map((file) => fetch(file, {cache: 'reload'})
        .catch(() => null))).then(() => location.reload());
    });
    box.append(text, retry);
    formElement.replaceWith(box);
    retry.focus();
    document.documentElement.dataset.ready = 'failed';
    console.error('Luntram could not start:', reason);
  }

  performance.mark('luntram-script');
  if (typeof createLuntram !== 'function') {
    showLoadFailure('luntram.js did not load');
    return;
  }
  const loading = createLuntram();
  // The browser's first number format loads its locale data, a good part of
  // the start: done here, it overlaps the module's compiling, which runs
  // off this thread, and the module's own reading of the separators is then
  // quick.
  new Intl.NumberFormat(navigator.languages, {useGrouping: true}).formatToParts(0.5);
  loading.then((created) => {
    performance.mark('luntram-module');
    module = created;
    build();
    // The section "Риск и экспорт" (risk.js) runs in the same module.
    document.dispatchEvent(new CustomEvent('luntram-module', {detail: created}));
    // The offline copy is fetched once the form is usable, never in its way.
    // The browser looks for a new release past its HTTP cache, whatever
    // caching headers the host sends with sw.js.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});
  }).catch(showLoadFailure);
})();
