// Reads one LightWave object with three.js's LWOLoader (a peer reader, used as a black box) and
// prints what the comparison test looks at, one tab-separated record a line:
//   layer <kind: Mesh, Points or LineSegments> <vertices> <triangles> <has texture coordinates 0|1>
//   surface <layer number, from 0> <material name> <image file of its colour map, or empty>
// Layers come in the order of a walk through the hierarchy the loader builds (parents first).
// Exit status 2 when the loader cannot be loaded or the file cannot be parsed.
import { readFileSync } from 'node:fs';

// The loader asks the browser's document for image elements to load textures into; under node
// an element that only remembers its address is enough, since only the address is compared.
globalThis.document = {
  createElementNS: () => ({ style: {}, src: '', setAttribute() {}, addEventListener() {}, removeEventListener() {} }),
};

const file = process.argv[2];
let LWOLoader;
try {
  ({ LWOLoader } = await import('three/examples/jsm/loaders/LWOLoader.js'));
} catch (error) {
  console.error(`three.js is not installed here (run scripts/setup): ${error.message}`);
  process.exit(2);
}

// Texture addresses are kept where the loader asks for them, before any image would load.
const { TextureLoader } = await import('three');
const requested = new Map();
const load = TextureLoader.prototype.load;
TextureLoader.prototype.load = function (url, ...rest) {
  const texture = load.call(this, url, ...rest);
  requested.set(texture, url);
  return texture;
};

console.warn = () => {};  // the loader's deprecation notice
let result;
try {
  const bytes = readFileSync(file);
  result = new LWOLoader().parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), '', '');
} catch (error) {
  console.error(`three.js cannot read ${file}: ${error.message}`);
  process.exit(2);
}

// Layers parented to other layers are the children of their parent's mesh.
const layers = [];
for (const root of result.meshes) root.traverse((object) => { if (object.geometry) layers.push(object); });
layers.forEach((mesh, layer) => {
  const geometry = mesh.geometry;
  const vertices = geometry.attributes.position.count;
  const triangles = mesh.isMesh ? (geometry.index ? geometry.index.count : vertices) / 3 : 0;
  const uv = geometry.attributes.uv ? 1 : 0;
  console.log(['layer', mesh.type, vertices, triangles, uv].join('\t'));
  for (const material of Array.isArray(mesh.material) ? mesh.material : [mesh.material]) {
    const image = material.map ? requested.get(material.map) ?? '' : '';
    console.log(['surface', layer, material.name, image].join('\t'));
  }
});
