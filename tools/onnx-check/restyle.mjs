// Writes an MLP as an ONNX model the way common exporters spell one, with protobufjs and the
// ONNX schema Debian's libonnx-dev installs: nothing of the game's own writer. The tests read
// these models back and fly them.
//
//   node restyle.mjs FROM.policy OUT.onnx   the game's model file, restyled
//   node restyle.mjs --random SEED OUT.onnx a small seeded Relu MLP: 55 inputs, 16 relu, 16 relu, 6
//
// The style: input "input" [batch_size, inputs]; Sub of "norm.mean", Div by "norm.std" (the
// reciprocal of the model file's scale); per layer "/fc<k>/Gemm" with transB = 1 and weights
// stored [out, in] as raw little-endian floats, then "/act<k>/Relu" or "/act<k>/Tanh"; an
// Identity head to "output"; IR version 8, operator set 17, and no branch metadata.
import { readFileSync, writeFileSync } from 'node:fs';
import protobuf from 'protobufjs';

const SCHEMA = '/usr/include/onnx/onnx.proto';
const FLOAT = 1;
const ATTRIBUTE_FLOAT = 1;
const ATTRIBUTE_INT = 2;

function readPolicy(path) {
  const bytes = readFileSync(path);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (bytes.subarray(0, 8).toString('latin1') !== 'SLPOLICY') throw new Error(`${path}: not a model file`);
  let at = 12;
  const u32 = () => { const v = view.getUint32(at, true); at += 4; return v; };
  const floats = (n) => { const v = []; for (let i = 0; i < n; ++i, at += 4) v.push(view.getFloat32(at, true)); return v; };
  const inputs = u32();
  const layers = [];
  for (let l = u32(); l > 0; --l) layers.push({ out: u32(), activation: ['linear', 'tanh', 'relu'][u32()] });
  const branches = [];
  for (let b = u32(); b > 0; --b) branches.push(u32());
  const offset = floats(inputs);
  const scale = floats(inputs);
  let width = inputs;
  for (const layer of layers) {
    layer.weights = floats(width * layer.out);  // input-major: [in][out]
    layer.biases = floats(layer.out);
    width = layer.out;
  }
  return { inputs, layers, offset, scale };
}

function randomPolicy(seed) {
  let state = seed >>> 0;
  const uniform = () => {  // mulberry32
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const normal = () => Math.sqrt(-2 * Math.log(1 - uniform())) * Math.cos(2 * Math.PI * uniform());
  const inputs = 55;
  const layers = [];
  let width = inputs;
  for (const [out, activation] of [[16, 'relu'], [16, 'relu'], [6, 'linear']]) {
    const weights = Array.from({ length: width * out }, () => normal() / Math.sqrt(width));
    layers.push({ out, activation, weights, biases: Array.from({ length: out }, () => 0.1 * normal()) });
    width = out;
  }
  return {
    inputs,
    layers,
    offset: Array.from({ length: inputs }, () => normal()),
    scale: Array.from({ length: inputs }, () => 0.5 + uniform()),
  };
}

function tensor(name, dims, values) {
  return { name, dims, dataType: FLOAT, rawData: new Uint8Array(Float32Array.from(values).buffer) };
}

function valueInfo(name, width) {
  return {
    name,
    type: { tensorType: { elemType: FLOAT, shape: { dim: [{ dimParam: 'batch_size' }, { dimValue: width }] } } },
  };
}

function model(policy) {
  const initializer = [
    tensor('norm.mean', [policy.inputs], policy.offset),
    tensor('norm.std', [policy.inputs], policy.scale.map((s) => 1 / Math.fround(s))),
  ];
  const node = [
    { name: '/norm/Sub', opType: 'Sub', input: ['input', 'norm.mean'], output: ['/norm/Sub_output_0'] },
    { name: '/norm/Div', opType: 'Div', input: ['/norm/Sub_output_0', 'norm.std'], output: ['/norm/Div_output_0'] },
  ];
  let x = '/norm/Div_output_0';
  let width = policy.inputs;
  policy.layers.forEach((layer, l) => {
    const k = l + 1;
    const transposed = new Array(width * layer.out);
    for (let i = 0; i < width; ++i) for (let o = 0; o < layer.out; ++o) transposed[o * width + i] = layer.weights[i * layer.out + o];
    initializer.push(tensor(`fc${k}.weight`, [layer.out, width], transposed), tensor(`fc${k}.bias`, [layer.out], layer.biases));
    node.push({
      name: `/fc${k}/Gemm`, opType: 'Gemm', input: [x, `fc${k}.weight`, `fc${k}.bias`], output: [`/fc${k}/Gemm_output_0`],
      attribute: [
        { name: 'alpha', type: ATTRIBUTE_FLOAT, f: 1 },
        { name: 'beta', type: ATTRIBUTE_FLOAT, f: 1 },
        { name: 'transB', type: ATTRIBUTE_INT, i: 1 },
      ],
    });
    x = `/fc${k}/Gemm_output_0`;
    if (layer.activation !== 'linear') {
      const op = layer.activation === 'relu' ? 'Relu' : 'Tanh';
      node.push({ name: `/act${k}/${op}`, opType: op, input: [x], output: [`/act${k}/${op}_output_0`] });
      x = `/act${k}/${op}_output_0`;
    }
    width = layer.out;
  });
  node.push({ name: '/head/Identity', opType: 'Identity', input: [x], output: ['output'] });
  return {
    irVersion: 8,
    producerName: 'restyle.mjs',
    opsetImport: [{ domain: '', version: 17 }],
    graph: { name: 'main_graph', node, initializer, input: [valueInfo('input', policy.inputs)], output: [valueInfo('output', width)] },
  };
}

const args = process.argv.slice(2);
let policy;
let out;
if (args[0] === '--random' && args.length === 3) {
  policy = randomPolicy(Number(args[1]));
  out = args[2];
} else if (args.length === 2) {
  policy = readPolicy(args[0]);
  out = args[1];
} else {
  console.error('usage: node restyle.mjs FROM.policy OUT.onnx | --random SEED OUT.onnx');
  process.exit(2);
}
const ModelProto = protobuf.loadSync(SCHEMA).lookupType('onnx.ModelProto');
const message = ModelProto.fromObject(model(policy));
writeFileSync(out, ModelProto.encode(message).finish());
console.log(`wrote ${out}`);
