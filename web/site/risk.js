// The section "Риск и экспорт": the ladder of the form's inputs with other
// levels, lot factor and step, its money at every level, and the CSV and
// orders files to download or copy. The module computes everything
// (page_risk.cpp); this only passes the texts and shows the answer. Nothing
// leaves the browser and nothing is stored.
'use strict';

(() => {
  const kSettings = ['levels', 'multiplier', 'step', 'contract', 'leverage', 'balance',
    'commission', 'swap', 'nights', 'rate', 'stop-out'];
  const kInputs = ['Edit1', 'ComboBox1', 'ComboBox2', 'ComboBox3'];
  const kColumnCaptions = {
    entry: 'Цена открытия', lot: 'Лоты', profit: 'Цена профита', total_lot: 'Всего лотов',
    mean_entry: 'Средняя цена', margin: 'Маржа', drawdown: 'Просадка', equity: 'Средства',
    margin_level: 'Уровень маржи, %', profit_money: 'Прибыль',
  };
  const kSummaryCaptions = ['Всего лотов', 'Наибольшая просадка', 'Нужный баланс'];

  let module = null;
  let last = null;  // the last answer with a table

  const byId = (id) => document.getElementById(id);
  const status = byId('risk-status');

  // The form's input as its command reads it: a list's chosen item's text.
  function inputText(name) {
    const element = byId(name);
    if (element === null) return '';
    if (element instanceof HTMLSelectElement) {
      return element.selectedIndex < 0 ? '' : element.options[element.selectedIndex].text;
    }
    return element.value;
  }

  function clearProblems() {
    for (const id of kSettings) {
      byId(id).removeAttribute('aria-invalid');
      byId(id + '-error').textContent = '';
    }
  }

  function cell(tag, text, scope) {
    const element = document.createElement(tag);
    element.textContent = text;
    if (scope) element.scope = scope;
    return element;
  }

  function showTable(answer) {
    const table = byId('risk-table');
    const head = document.createElement('tr');
    head.append(cell('th', '№', 'col'));
    for (const name of answer.columns) head.append(cell('th', kColumnCaptions[name] || name, 'col'));
    table.tHead.replaceChildren(head);
    const rows = answer.rows.map((texts, index) => {
      const row = document.createElement('tr');
      row.append(cell('th', String(index + 1), 'row'));
      for (const text of texts) row.append(cell('td', text));
      return row;
    });
    table.tBodies[0].replaceChildren(...rows);
    const summary = byId('risk-summary');
    const items = [];
    if (answer.summary !== null) {
      answer.summary.forEach((text, index) => {
        items.push(cell('dt', kSummaryCaptions[index]), cell('dd', text));
      });
    }
    summary.replaceChildren(...items);
  }

  function run() {
    if (module === null) return null;
    clearProblems();
    const fields = kInputs.map(inputText).concat(kSettings.map((id) => byId(id).value));
    const answer = module.risk(fields);
    if (answer.problem !== null) {
      const field = byId(answer.problem.setting);
      field.setAttribute('aria-invalid', 'true');
      byId(answer.problem.setting + '-error').textContent = answer.problem.message;
      status.textContent = answer.problem.message;
      field.focus();
      last = null;
      return null;
    }
    showTable(answer);
    last = answer;
    if (answer.unrun !== null) status.textContent = answer.unrun;
    else if (answer.error !== null) status.textContent = answer.error;
    else status.textContent = 'Рассчитано уровней: ' + answer.rows.length + '.';
    return answer;
  }

  // The file of the current inputs; an empty text when there is none.
  function fileText(kind) {
    const answer = run();
    if (answer === null) return '';
    return kind === 'csv' ? answer.csv : answer.orders;
  }

  // Why there is no file: nothing computed, the orders' own problem, or a
  // ladder that failed.
  function noFile() {
    if (last === null) return;
    if (last.unrun !== null) status.textContent = last.unrun;
    else if (last.ordersProblem !== null) status.textContent = last.ordersProblem;
    else status.textContent = 'Нет ордеров: лестница не рассчитана.';
  }

  function download(kind) {
    const text = fileText(kind);
    if (text === '') {
      noFile();
      return;
    }
    const type = kind === 'csv' ? 'text/csv;charset=utf-8' : 'text/plain;charset=utf-8';
    const url = URL.createObjectURL(new Blob([text], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = kind === 'csv' ? 'luntram-ladder.csv' : 'luntram-orders.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
    status.textContent = kind === 'csv' ? 'CSV сохранён.' : 'Ордера сохранены.';
  }

  function copy(kind) {
    const text = fileText(kind);
    if (text === '') {
      noFile();
      return;
    }
    navigator.clipboard.writeText(text).then(
      () => { status.textContent = kind === 'csv' ? 'CSV скопирован.' : 'Ордера скопированы.'; },
      () => { status.textContent = 'Буфер обмена недоступен.'; });
  }

  byId('risk-run').addEventListener('click', run);
  for (const id of kSettings) {
    byId(id).addEventListener('keydown', (event) => {
      if (event.key === 'Enter') run();
    });
  }
  byId('export-csv').addEventListener('click', () => download('csv'));
  byId('export-orders').addEventListener('click', () => download('orders'));
  byId('copy-csv').addEventListener('click', () => copy('csv'));
  byId('copy-orders').addEventListener('click', () => copy('orders'));
  document.addEventListener('luntram-module', (event) => {
    module = event.detail;
    document.documentElement.dataset.riskReady = 'true';
  });
})();
