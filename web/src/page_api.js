// The module's functions as the page and the benchmark call them: texts go
// in as UTF-8 written straight into the module's input buffer, answers come
// out of the answer buffer with one decode each, split into records of
// fields (page_module.cpp).
const kFieldEnd = '\x1f';
const kRecordEnd = '\x1e';
const kItemEnd = '\x1d';
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function putInput(fields) {
  const text = fields.map((field) => field + kFieldEnd).join('');
  // UTF-8 takes at most three bytes for each UTF-16 unit.
  const room = 3 * text.length;
  const at = _luntram_input(room);
  const written = encoder.encodeInto(text, HEAPU8.subarray(at, at + room)).written;
  _luntram_input(written);
}

function answer(at) {
  const text = decoder.decode(HEAPU8.subarray(at, at + _luntram_answer_size()));
  if (text === '') return [];
  return text.split(kRecordEnd).map((record) => record.split(kFieldEnd).slice(0, -1));
}

function items(field) {
  return field.split(kItemEnd).slice(0, -1);
}

// The page's window for the module at `modulePath`: the form, its controls,
// the names in Tab order and the inputs in the command's order. (Emscripten's
// optimizer of this Debian release breaks destructuring in loops: records are
// read by index.)
Module['start'] = (modulePath) => {
  putInput([modulePath]);
  const described = {controls: [], tabCycle: [], inputs: []};
  for (const record of answer(_luntram_start())) {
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
    } else if (tag === 'tab') {
      described.tabCycle = record.slice(1);
    } else if (tag === 'inputs') {
      described.inputs = record.slice(1);
    }
  }
  return described;
};

// The command on the inputs' texts (Edit1, ComboBox1..3): what to paint.
Module['command'] = (inputs) => {
  putInput(inputs);
  const result = {captions: [], stale: [], shown: [], size: null, failure: null};
  for (const record of answer(_luntram_run())) {
    const tag = record[0];
    if (tag === 'captions') {
      for (let i = 1; i < record.length; i += 2) result.captions.push([record[i], record[i + 1]]);
    } else if (tag === 'stale') {
      for (let i = 1; i < record.length; i += 2) result.stale.push([record[i], record[i + 1] === '1']);
    } else if (tag === 'shown') {
      result.shown = record.slice(1);
    } else if (tag === 'size') {
      result.size = {width: +record[1], height: +record[2]};
    } else if (tag === 'failure') {
      result.failure = {title: record[1], text: record[2]};
    }
  }
  return result;
};

Module['tableText'] = () => answer(_luntram_table_text())[0][0];

// Re-reads the separators; `inputs` are [text, edited] of Edit1 and
// ComboBox1..3. For each input that follows: its name, items and new text.
Module['reloadSeparators'] = (inputs) => {
  const fields = [];
  for (const input of inputs) fields.push(input[0], input[1] ? '1' : '0');
  putInput(fields);
  return answer(_luntram_reload_separators()).map((record) => ({
    name: record[1], items: items(record[2]), text: record[0] === 'text' ? record[3] : undefined}));
};
