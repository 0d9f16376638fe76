import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig(
  globalIgnores(['artifacts/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  // The suites run in Node, and the functions they hand to `page.evaluate` run in the page.
  { languageOptions: { globals: { ...globals.node, ...globals.browser } } },
);
