// Evaluates an ONNX model with onnxruntime-web's wasm backend under Node, for the tests that
// check exported and imported policies against a runtime the game did not write.
//
//   node evaluate.mjs MODEL.onnx INPUTS.f32 ROWS OUT.json
//
// INPUTS.f32 holds ROWS rows of the model's one input as little-endian 32-bit floats. OUT.json
// gets {"input": name, "outputs": {name: {"type": ..., "dims": [...], "data": [...]}}} for every
// output of the model, int64 values as numbers.
import { readFileSync, writeFileSync } from 'node:fs';
import * as ort from 'onnxruntime-web';

const [modelPath, inputPath, rowsText, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: node evaluate.mjs MODEL.onnx INPUTS.f32 ROWS OUT.json');
  process.exit(2);
}
ort.env.wasm.numThreads = 1;
ort.env.logLevel = 'error';

const session = await ort.InferenceSession.create(readFileSync(modelPath), { executionProviders: ['wasm'] });
if (session.inputNames.length !== 1) {
  console.error(`evaluate.mjs: ${modelPath} has ${session.inputNames.length} inputs, one expected`);
  process.exit(1);
}
const rows = Number(rowsText);
const bytes = readFileSync(inputPath);
const values = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength / 4);
if (rows < 1 || values.length % rows !== 0) {
  console.error(`evaluate.mjs: ${values.length} floats do not split into ${rows} rows`);
  process.exit(1);
}
const input = session.inputNames[0];
const feeds = { [input]: new ort.Tensor('float32', values.slice(), [rows, values.length / rows]) };
const results = await session.run(feeds);
const outputs = {};
for (const name of session.outputNames) {
  const tensor = results[name];
  outputs[name] = { type: tensor.type, dims: Array.from(tensor.dims), data: Array.from(tensor.data, Number) };
}
writeFileSync(outPath, JSON.stringify({ input, outputs }));
