; Echoes keys straight into video memory: waits for each key through
; INT 16h and stores it, attribute 1Fh, in the next cell from the top left,
; until Esc. With the tail " poll" it first polls with 01h, as editors do,
; and then takes the key with 00h.
        org 100h
        mov     ax, 0B800h
        mov     es, ax
        xor     di, di
next:   cmp     byte [82h], 'p'
        jne     take
poll:   mov     ah, 01h
        int     16h
        jz      poll
take:   xor     ah, ah
        int     16h
        cmp     al, 27
        je      done
        mov     ah, 1Fh
        stosw
        and     di, 0FFFh               ; the 2048 cells of page 0, round again
        jmp     next
done:   mov     ax, 4C00h
        int     21h
