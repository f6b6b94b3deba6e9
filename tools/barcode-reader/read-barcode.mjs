// Reads the barcodes of picture files (PNG) for the tests, MicroPDF417 among
// them, which the linked readers do not read. One line for each symbol
// found: the picture's number (from 0, in the order given), its format and
// the bytes it carries in hex, separated by blanks.
//
//   node read-barcode.mjs [--formats=F1,F2] PICTURE...
//   node read-barcode.mjs --check     prints the reader's version
//
// Without --formats every symbology is tried. Exit status 2 when a picture
// cannot be read, 3 when the reader's module is not installed here.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

const args = process.argv.slice(2);
const formatsArg = args.find((a) => a.startsWith("--formats="));
const formats = formatsArg ? formatsArg.slice("--formats=".length).split(",").filter(Boolean) : [];
const check = args.includes("--check");
const pictures = args.filter((a) => !a.startsWith("--"));
if (!check && pictures.length === 0) {
  process.stderr.write("usage: node read-barcode.mjs [--formats=F1,F2] PICTURE... | --check\n");
  process.exit(2);
}

// Nothing is fetched while the tests run: the module's binary comes from the
// installed package, and a request for anything else fails at once.
globalThis.fetch = async (what) => {
  throw new Error(`the barcode reader fetches nothing (asked for ${what})`);
};

const require = createRequire(import.meta.url);
let reader, wasmPath;
try {
  wasmPath = require.resolve("zxing-wasm/reader/zxing_reader.wasm");
  reader = await import("zxing-wasm/reader");
} catch (error) {
  process.stderr.write(
    `The barcode reader's module is not installed (${error.message}); scripts/install-deps installs it\n`);
  process.exit(3);
}

reader.prepareZXingModule({
  overrides: {
    wasmBinary: readFileSync(wasmPath),
    locateFile: () => wasmPath,
  },
});

if (check) {
  await reader.prepareZXingModule({ fireImmediately: true });
  process.stdout.write(`${reader.ZXING_WASM_VERSION}\n`);
  process.exit(0);
}

for (const [index, picture] of pictures.entries()) {
  let results;
  try {
    results = await reader.readBarcodes(new Uint8Array(readFileSync(picture)), {
      formats,
      tryHarder: true,
      tryRotate: false,
      tryInvert: false,
      maxNumberOfSymbols: 255,
    });
  } catch (error) {
    process.stderr.write(`cannot read ${picture}: ${error.message ?? error}\n`);
    process.exit(2);
  }
  for (const result of results) {
    if (result.isValid)
      process.stdout.write(`${index} ${result.format} ${Buffer.from(result.bytes).toString("hex")}\n`);
  }
}
