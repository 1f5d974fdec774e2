-- Runs once after each game table is created. Every line holding a
-- semicolon runs by itself, so a statement stays on one line, and each one
-- must be safe to run again for every table.
PRAGMA user_version = 1;
