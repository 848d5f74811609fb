// ESLint reads the JavaScript as clang-tidy reads the C++: its recommended
// rules, each file in the environment it runs in.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["build/", "build-*/", "dist/", "node_modules/"] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: { "no-unused-vars": ["error", { caughtErrors: "none" }] },
  },
  // The page's modules.
  {
    files: ["web/**/*.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  // The service worker, and the folder's registration script: plain
  // scripts, filled in when the folder is built.
  {
    files: ["web/servizio.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  {
    files: ["web/registra.js"],
    languageOptions: { sourceType: "script", globals: globals.browser },
  },
  // The module's runner under node, and the modules' tests.
  {
    files: ["web/esegui.js", "tests/node/**/*.js", "eslint.config.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  // node's scripts: the page's builders, the benchmarks, the walk's driver
  // and the browser tests, whose functions run in the page too.
  {
    files: ["web-build/**/*.js", "bench/**/*.js", "exhaustive/**/*.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
  {
    files: ["tests/web/**/*.js", "bench/pagina-tempi.js"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node, ...globals.browser } },
  },
];
