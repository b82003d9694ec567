// The page is the window: it makes an element for each control of the
// module's form table, forwards the user's events to the module and paints
// what the module answers. The rules themselves live in the module.
'use strict';

(() => {
  const formElement = document.getElementById('Form1');
  const failureBox = document.getElementById('FailureBox');
  const tableMenu = document.getElementById('TableMenu');

  let module = null;
  let form = null;
  const elements = new Map();
  let edit1Edited = false;
  let pointerFocus = false;
  let copyRequested = false;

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
        element = document.createElement('div');
        element.className = 'panel';
        element.textContent = control.caption;
        element.dataset.tablePart = control.tablePart;
        element.setAttribute('aria-label', control.readerName);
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
    return element.value;
  }

  function showFailure(box) {
    document.getElementById('FailureBoxTitle').textContent = box.title;
    document.getElementById('FailureBoxText').textContent = box.text;
    failureBox.showModal();
    document.getElementById('FailureBoxOK').focus();
  }

  function paint(result) {
    for (const [name, text] of result.captions) elements.get(name).textContent = text;
    for (const [name, stale] of result.stale) elements.get(name).classList.toggle('stale', stale);
    for (const name of result.shown) elements.get(name).classList.remove('hidden');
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
    if (result.failure) showFailure(result.failure);
  }

  function followSeparators() {
    const inputs = form.inputs.map((name) => [inputText(name), name === 'Edit1' && edit1Edited]);
    for (const change of module.reloadSeparators(inputs)) {
      const element = elements.get(change.name);
      if (element instanceof HTMLSelectElement) fillList(element, change.items);
      else if (change.text !== undefined) element.value = change.text;
    }
  }

  function hideMenu() {
    tableMenu.hidden = true;
  }

  function wireEvents() {
    const edit = elements.get('Edit1');
    edit.addEventListener('input', () => {
      edit1Edited = true;
    });
    // A click places the caret; focus by the keyboard selects the whole
    // entry for typing over.
    edit.addEventListener('pointerdown', () => {
      pointerFocus = true;
    });
    edit.addEventListener('focus', () => {
      if (!pointerFocus) edit.select();
      pointerFocus = false;
    });
    elements.get('Button1').addEventListener('click', runCommand);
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
      const entrySelection = active === edit && edit.selectionStart !== edit.selectionEnd;
      if (entrySelection && !copyRequested) return;
      copyRequested = false;
      event.clipboardData.setData('text/plain', module.tableText());
      event.preventDefault();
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
    const parents = new Map([[form.name, formElement]]);
    for (const control of form.controls) {
      const element = makeElement(control);
      elements.set(control.name, element);
      parents.get(control.parent).append(element);
      if (control.role === 'group') parents.set(control.name, element);
    }
    form.tabCycle.forEach((name, index) => {
      elements.get(name).tabIndex = index + 1;
    });
    resize({width: form.startWidth, height: form.startHeight});
    wireEvents();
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
    // The offline copy is fetched once the form is usable, never in its way.
    // The browser looks for a new release past its HTTP cache, whatever
    // caching headers the host sends with sw.js.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});
  }).catch(showLoadFailure);
})();
