#pragma once

// Draws the platform's permission prompts as alerts over whatever the key window shows,
// the way the system asks on a phone, and records the user's answer.
void installPermissionPrompts();
