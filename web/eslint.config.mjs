// eslint.config.mjs -- the lint of the page's TypeScript, its tools and the browser tests: typescript-eslint's recommended rules
//
// `npm run lint` runs it from the repository's root, so the paths here are
// the repository's: the browser tests live in tests/web/.
import js from "@eslint/js";
import globals from "globals";
import tseslint from "typescript-eslint";

export default tseslint.config(
  { ignores: ["web/node_modules/**", "build*/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  { files: ["web/src/**/*.ts"], languageOptions: { globals: globals.browser } },
  {
    // Node scripts that also hand functions to the page (page.evaluate), which run there.
    files: ["web/tools/**/*.mjs", "tests/web/*.mjs", "web/eslint.config.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
