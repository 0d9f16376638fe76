import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig(
  globalIgnores(['dist/', '.data/']),
  js.configs.recommended,
  tseslint.configs.recommended,
  { languageOptions: { globals: globals.node } },
  {
    files: ['test/**'],
    // Contract tests read the service's JSON answers as they come, untyped.
    rules: { '@typescript-eslint/no-explicit-any': 'off' },
  },
);
