// The module's functions as the page and the benchmark call them: texts go
// in as UTF-8 written straight into the module's input buffer, answers come
// out of the answer buffer with one decode each, split into records of
// fields (page_module.cpp).
const kFieldEnd = '\x1f';
const kRecordEnd = '\x1e';
const kItemEnd = '\x1d';
const kKeyBase = '@'.charCodeAt(0);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Writes the fields into the input buffer; returns the bytes written, which
// the call that reads them is given.
function putInput(fields) {
  let text = '';
  for (let i = 0; i < fields.length; ++i) text += fields[i] + kFieldEnd;
  // UTF-8 takes at most three bytes for each UTF-16 unit.
  const room = 3 * text.length;
  const at = _luntram_input(room);
  return encoder.encodeInto(text, HEAPU8.subarray(at, at + room)).written;
}

function answerText(at) {
  return decoder.decode(HEAPU8.subarray(at, at + _luntram_answer_size()));
}

function answer(at) {
  const text = answerText(at);
  if (text === '') return [];
  return text.split(kRecordEnd).map((record) => record.split(kFieldEnd).slice(0, -1));
}

function items(field) {
  return field.split(kItemEnd).slice(0, -1);
}

// The names of the controls in the form table's order: a key of the
// command's answer is a character, its code kKeyBase plus the index here.
let controlNames = [];

function nameAt(keys, k) {
  return controlNames[keys.charCodeAt(k) - kKeyBase];
}

// The page's window for the module at `modulePath`: the form, its controls,
// the result table's rows of panel names, the names in Tab order, the inputs
// in the command's order and what a reader is told of a copy and of a stale
// cell. (Emscripten's optimizer of this Debian release breaks destructuring
// in loops: records are read by index.)
Module['start'] = (modulePath) => {
  const size = putInput([modulePath]);
  const described = {controls: [], tableRows: [], tabCycle: [], inputs: []};
  for (const record of answer(_luntram_start(size))) {
    const tag = record[0];
    if (tag === 'form') {
      described.name = record[1];
      described.caption = record[2];
      described.startWidth = +record[3];
      described.startHeight = +record[4];
    } else if (tag === 'control') {
      described.controls.push({
        name: record[1], role: record[2], parent: record[3], left: +record[4], top: +record[5],
        width: +record[6], height: +record[7], caption: record[8], items: items(record[9]),
        visible: record[10] === '1', readerName: record[11], tablePart: record[12]});
    } else if (tag === 'row') {
      described.tableRows.push(record.slice(1));
    } else if (tag === 'reader') {
      described.copiedAnnouncement = record[1];
      described.staleDescription = record[2];
    } else if (tag === 'tab') {
      described.tabCycle = record.slice(1);
    } else if (tag === 'inputs') {
      described.inputs = record.slice(1);
    }
  }
  controlNames = described.controls.map((control) => control.name);
  return described;
};

// The command on the inputs' texts (Edit1, ComboBox1..3): what to paint and
// what to tell a reader.
// Its answer is fields alone (page_module.cpp), split once.
Module['command'] = (inputs) => {
  const fields = answerText(_luntram_run(putInput(inputs))).split(kFieldEnd);
  const captionKeys = fields[0];
  const captions = new Array(captionKeys.length);
  for (let k = 0; k < captionKeys.length; ++k) captions[k] = [nameAt(captionKeys, k), fields[k + 1]];
  let at = captionKeys.length + 1;
  const staleKeys = fields[at++];
  const dimming = fields[at++];
  const stale = new Array(staleKeys.length);
  for (let k = 0; k < staleKeys.length; ++k) stale[k] = [nameAt(staleKeys, k), dimming[k] === '1'];
  const shownKeys = fields[at++];
  const shown = new Array(shownKeys.length);
  for (let k = 0; k < shownKeys.length; ++k) shown[k] = nameAt(shownKeys, k);
  const width = fields[at++];
  const height = fields[at++];
  const announcement = fields[at++];
  return {
    captions, stale, shown, announcement,
    size: width === '' ? null : {width: +width, height: +height},
    // Past the last field's end only the empty rest of the split.
    failure: at < fields.length - 1 ? {title: fields[at], text: fields[at + 1]} : null,
  };
};

Module['tableText'] = () => answer(_luntram_table_text())[0][0];

// A character typed into the closed list `name` at `now` milliseconds: the
// index of the item it chooses, or -1 when the list keeps its choice.
Module['search'] = (name, typed, now) => {
  const chosen = answer(_luntram_search(putInput([name, typed, String(Math.floor(now))])))[0][0];
  return chosen === '' ? -1 : +chosen;
};

// Re-reads the separators; `inputs` are [text, edited] of Edit1 and
// ComboBox1..3. For each input that follows: its name, items and new text.
Module['reloadSeparators'] = (inputs) => {
  const fields = [];
  for (const input of inputs) fields.push(input[0], input[1] ? '1' : '0');
  return answer(_luntram_reload_separators(putInput(fields))).map((record) => ({
    name: record[1], items: items(record[2]), text: record[0] === 'text' ? record[3] : undefined}));
};

// The section "Риск и экспорт" (page_risk.cpp): the ladder's four inputs and
// the eleven settings' texts in; a problem with one setting, or the table's
// columns and rows, the summary, the failure's text and the two files, and
// why the orders file is empty when the ladder ran but its orders would be
// refused; or, with no direction chosen, only why nothing was computed.
Module['risk'] = (fields) => {
  let text = '';
  for (let i = 0; i < fields.length; ++i) text += fields[i] + kFieldEnd;
  const room = 3 * text.length;
  const at = _luntram_risk_input(room);
  const size = encoder.encodeInto(text, HEAPU8.subarray(at, at + room)).written;
  const answerAt = _luntram_risk(size);
  const all = decoder.decode(HEAPU8.subarray(answerAt, answerAt + _luntram_risk_answer_size()));
  const result = {problem: null, columns: [], rows: [], summary: null, error: null, csv: '', orders: '',
    ordersProblem: null, unrun: null};
  for (const record of all.split(kRecordEnd)) {
    const parts = record.split(kFieldEnd).slice(0, -1);
    const tag = parts[0];
    if (tag === 'problem') result.problem = {setting: parts[1], message: parts[2]};
    else if (tag === 'columns') result.columns = parts.slice(1);
    else if (tag === 'row') result.rows.push(parts.slice(1));
    else if (tag === 'summary') result.summary = parts.slice(1);
    else if (tag === 'error') result.error = parts[1];
    else if (tag === 'csv') result.csv = parts[1];
    else if (tag === 'orders') result.orders = parts[1];
    else if (tag === 'orders-problem') result.ordersProblem = parts[1];
    else if (tag === 'unrun') result.unrun = parts[1];
  }
  return result;
};
